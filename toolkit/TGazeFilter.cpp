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

void TGazeFilter::Remember(QPointF raw, qint64 ms)
{
    FRecent[FNext] = {raw, ms};
    FNext = (FNext + 1) % int(FRecent.size());
    FCount = std::min(FCount + 1, int(FRecent.size()));
}

std::optional<QPointF> TGazeFilter::Fixation() const
{
    if (FCount == 0)
        return std::nullopt;
    const int size = int(FRecent.size());
    return FixationBefore(1, FRecent[(FNext + size - 1) % size].Pos);
}

std::optional<QPointF> TGazeFilter::FixationBefore(int skip, QPointF next) const
{
    if (FixationRadius <= 0 || FCount <= skip)
        return std::nullopt;
    const int size = int(FRecent.size());
    auto at = [&](int i) -> const TSample & { return FRecent[(FNext + size - skip - i) % size]; };
    const qint64 newest = at(1).Ms;
    QPointF sum;
    int n = 0;
    for (int i = 1; i <= FCount - skip && newest - at(i).Ms <= FixationMs; ++i) {
        sum += at(i).Pos;
        ++n;
    }
    if (n < FixationSamples)
        return std::nullopt;
    const QPointF mean = sum / n;
    double squares = 0;
    for (int i = 1; i <= n; ++i) {
        const QPointF d = at(i).Pos - mean;
        const double r2 = d.x() * d.x() + d.y() * d.y();
        if (r2 > FixationRadius * FixationRadius)
            return std::nullopt;
        squares += r2;
    }
    // Three times the scatter holds all but one in ten thousand samples of such noise; a
    // step beyond that, or beyond a quarter of the radius where the fixation was tighter,
    // went somewhere.
    const double reach = std::max(FixationRadius / 4, 3 * std::sqrt(squares / n));
    const QPointF d = next - mean;
    if (std::hypot(d.x(), d.y()) > reach)
        return std::nullopt;
    return mean;
}

void TGazeFilter::SettleAt(QPointF look)
{
    FPos = look;
    FSpeed = QPointF();
}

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
    // Back from a gap: within the noise of the fixation before it, the same fixation.
    const bool rested = Enabled() && FHas && ms - FChangeMs >= RestGapMs;
    const std::optional<QPointF> fixation = rested ? FixationBefore(0, raw) : std::nullopt;
    if (!Enabled() || !FHas || (rested && !fixation)) {
        FCount = 0;
        Reset(raw, ms);
        Remember(raw, ms);
        return FPos;
    }
    if (fixation) {
        SettleAt(*fixation);
        FLastMs = ms - MaxStepMs;
    }
    Remember(raw, ms);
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
