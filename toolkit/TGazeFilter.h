#pragma once

#include <QPointF>
#include <QtGlobal>

// An adaptive low-pass filter for the pointer of an eye tracker (the "1 euro" filter of Casiez,
// Roussel and Vogel): at rest it smooths strongly, so the jitter of a fixation hardly moves
// the result; the faster the pointer moves, the higher its cutoff, so a saccade is followed
// with little lag.
//
// A pointer that has not moved for RestGap ms is at rest, as a mouse or a still pointer is
// between two moves: the next sample is taken as it is. So a pointer that moves in single
// steps, with rests in between, is not changed at all.
class TGazeFilter {
public:
    // Cutoff at rest in Hz; 0 or less turns the filter off (every sample is taken as it is).
    double MinCutoff = 0;
    // How fast the cutoff rises with the speed, in Hz per pixel per second.
    double Beta = 0;
    // Cutoff of the speed estimate, in Hz.
    static constexpr double SpeedCutoff = 1.0;
    // A gap between samples counts as at most this much (the slowest trackers sample at 30 Hz),
    // so the first sample after a blink does not carry the weight of the whole gap.
    static constexpr qint64 MaxStepMs = 33;
    // No change of the pointer for this long means it rests.
    static constexpr qint64 RestGapMs = 200;

    bool Enabled() const { return MinCutoff > 0; }

    // Takes the pointer's position `raw` at time `ms`; returns the filtered position.
    QPointF Filter(QPointF raw, qint64 ms);
    // Takes `raw` as it is, forgetting the speed.
    void Reset(QPointF raw, qint64 ms);
    // Forgets everything: the next sample is taken as it is.
    void Clear() { FHas = false; }
    // True when the last sample was taken as it is (the first one, or one after a rest).
    bool WasReset() const { return FWasReset; }

    bool HasPosition() const { return FHas; }
    QPointF Position() const { return FPos; }
    QPointF Raw() const { return FRaw; }
    // When the raw position last changed, and when the last sample came.
    qint64 LastChangeMs() const { return FChangeMs; }
    qint64 LastSampleMs() const { return FLastMs; }

private:
    bool FHas = false;
    bool FWasReset = false;
    QPointF FPos;
    QPointF FRaw;
    QPointF FSpeed; // filtered, in pixels per second
    qint64 FLastMs = 0;
    qint64 FChangeMs = 0;
};
