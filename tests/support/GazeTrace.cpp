/*
 * Builds a trace by moving a running time forward and appending samples at a fixed step. Each
 * movement starts from the place where the one before ended, so the order of calls shapes the
 * path. All randomness comes from one seeded generator, so an added or reordered draw changes
 * everything after it.
 */
#include "GazeTrace.h"

#include <cmath>
#include <numbers>

TGazeTrace::TGazeTrace(double rateHz, double sigmaPx, std::uint32_t seed)
    : FStep(1000.0 / rateHz), FSigma(sigmaPx), FRandom(seed)
{
}

double TGazeTrace::Uniform(double lo, double hi)
{
    return std::uniform_real_distribution<double>(lo, hi)(FRandom);
}

void TGazeTrace::Emit(QPointF pos)
{
    // Only the stored time is rounded; FTime keeps its fraction, so errors do not add up. At 60 Hz
    // the samples fall at 0, 17, 33 and 50 ms.
    FSamples.push_back({qint64(std::llround(FTime)), pos});
    FTime += FStep;
}

TGazeTrace &TGazeTrace::Fixate(QPointF target, qint64 durationMs)
{
    const double end = FTime + double(durationMs);
    const double angle = Uniform(0, 2 * std::numbers::pi);
    const QPointF drift = QPointF(std::cos(angle), std::sin(angle)) * (DriftPxPerS / 1000.0);
    const double start = FTime;
    // Without blinks the next one is set to the end, which the loop never reaches.
    double nextBlink = BlinkEveryMs > 0 ? FTime + std::exponential_distribution<double>(1.0 / BlinkEveryMs)(FRandom) : end;
    while (FTime < end) {
        if (FTime >= nextBlink) {
            FTime += Uniform(100, 150);
            nextBlink = FTime + std::exponential_distribution<double>(1.0 / BlinkEveryMs)(FRandom);
            continue;
        }
        const QPointF centre = target + drift * (FTime - start);
        Emit(centre + QPointF(FNoise(FRandom), FNoise(FRandom)) * FSigma);
    }
    FAt = target + drift * (end - start);
    FHasAt = true;
    return *this;
}

TGazeTrace &TGazeTrace::Saccade(QPointF to)
{
    // With no earlier place the jump starts at its own target, so its samples stand still there.
    const QPointF from = FHasAt ? FAt : to;
    const double duration = Uniform(30, 50);
    const double start = FTime;
    // Smooth start and stop: the eye accelerates and brakes.
    while (FTime < start + duration) {
        const double s = (FTime - start) / duration;
        // A quarter of the way through the time, only about 0.15 of the distance is covered; at
        // half time, 0.5.
        const double eased = 0.5 - 0.5 * std::cos(std::numbers::pi * s);
        Emit(from + (to - from) * eased);
    }
    FAt = to;
    FHasAt = true;
    return *this;
}

TGazeTrace &TGazeTrace::Gap(qint64 ms)
{
    FTime += double(ms);
    return *this;
}

TGazeTrace &TGazeTrace::Read(QRectF area, qint64 durationMs)
{
    const double end = FTime + double(durationMs);
    QPointF at(area.left() + Uniform(0, 60), area.top() + Uniform(0, area.height() / 3));
    while (FTime < end) {
        LookAt(at, qint64(Uniform(200, 300)));
        at.rx() += Uniform(40, 120);
        if (at.x() > area.right()) {
            at = QPointF(area.left() + Uniform(0, 40), at.y() + Uniform(30, 60));
            if (at.y() > area.bottom())
                at.setY(area.top() + Uniform(0, 30));
        }
    }
    return *this;
}
