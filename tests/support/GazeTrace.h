#pragma once

#include <QPointF>
#include <QRectF>
#include <QtGlobal>
#include <cstdint>
#include <random>
#include <vector>

// One sample of an eye tracker's pointer: when (ms from the trace's start) and where.
struct TGazeSample {
    qint64 t = 0;
    QPointF pos;
};

// Builds the pointer traces an eye tracker gives, reproducibly from a seed: fixations with
// Gaussian noise and slow drift, saccades between targets, blinks (gaps without samples) and
// reading (short fixations hopping across an area). Samples come at a steady rate; a blink
// or a gap only leaves samples out.
class TGazeTrace {
public:
    TGazeTrace(double rateHz, double sigmaPx, std::uint32_t seed);

    // Drift of the fixation point during a fixation, pixels per second, in a random direction.
    double DriftPxPerS = 0;
    // Mean time between blinks in a fixation (0: no blinks); a blink leaves out 100 to 150 ms.
    double BlinkEveryMs = 0;

    // Rests on `target` for durationMs: noisy samples around a point that drifts.
    TGazeTrace &Fixate(QPointF target, qint64 durationMs);
    // Jumps to `to` in 30 to 50 ms along a smooth path; the fixation that follows begins there.
    TGazeTrace &Saccade(QPointF to);
    // A saccade to `to` and a fixation there.
    TGazeTrace &LookAt(QPointF to, qint64 durationMs)
    {
        Saccade(to);
        return Fixate(to, durationMs);
    }
    // No samples for ms (the tracker lost the eyes).
    TGazeTrace &Gap(qint64 ms);
    // Reads across `area` for durationMs: fixations of 200 to 300 ms, 40 to 120 px apart along
    // lines 30 to 60 px apart, with a sweep back at each line's end.
    TGazeTrace &Read(QRectF area, qint64 durationMs);

    const std::vector<TGazeSample> &Samples() const { return FSamples; }
    // The time the trace has reached, ms.
    qint64 End() const { return qint64(FTime); }
    QPointF Position() const { return FAt; }
    std::mt19937 &Random() { return FRandom; }

private:
    void Emit(QPointF pos);
    double Uniform(double lo, double hi);

    double FStep;
    double FSigma;
    std::mt19937 FRandom;
    std::normal_distribution<double> FNoise{0.0, 1.0};
    double FTime = 0;
    QPointF FAt;
    bool FHasAt = false;
    std::vector<TGazeSample> FSamples;
};
