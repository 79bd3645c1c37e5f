#include "TGazeFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Weight of the new sample for a first-order low-pass of the given cutoff after dt seconds.
double Alpha(double cutoff, double dt)
{
    const double tau = 1.0 / (2 * std::numbers::pi * cutoff);
    return 1.0 / (1.0 + tau / dt);
}

} // namespace

void TGazeFilter::Reset(QPointF raw, qint64 ms)
{
    // A pointer that has not moved keeps resting: only a change starts a new rest gap.
    if (!FHas || raw != FRaw)
        FChangeMs = ms;
    FHas = true;
    FWasReset = true;
    FPos = raw;
    FRaw = raw;
    FSpeed = QPointF();
    FLastMs = ms;
}

QPointF TGazeFilter::Filter(QPointF raw, qint64 ms)
{
    if (!Enabled() || !FHas || ms - FChangeMs >= RestGapMs) {
        Reset(raw, ms);
        return FPos;
    }
    FWasReset = false;
    if (raw != FRaw)
        FChangeMs = ms;
    FRaw = raw;
    // Two samples of one moment still count as a short step: the new one must not be lost.
    const double dt = double(std::clamp<qint64>(ms - FLastMs, 1, MaxStepMs)) / 1000.0;
    FLastMs = ms;

    const QPointF speed = (raw - FPos) / dt;
    FSpeed += Alpha(SpeedCutoff, dt) * (speed - FSpeed);
    const double cutoff = MinCutoff + Beta * std::hypot(FSpeed.x(), FSpeed.y());
    FPos += Alpha(cutoff, dt) * (raw - FPos);
    return FPos;
}
