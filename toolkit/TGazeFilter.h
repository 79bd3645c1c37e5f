#pragma once

#include <QPointF>
#include <QtGlobal>
#include <array>
#include <optional>

// An adaptive low-pass filter for the pointer of an eye tracker (the "1 euro" filter of Casiez,
// Roussel and Vogel): at rest it smooths strongly, so the jitter of a fixation hardly moves
// the result; the faster the pointer moves, the higher its cutoff, so a saccade is followed
// with little lag.
//
// A pointer that has not moved for RestGap ms is at rest, as a mouse or a still pointer is
// between two moves: the next sample is taken as it is. So a pointer that moves in single
// steps, with rests in between, is not changed at all.
//
// An eye tracker's pointer also stops when the tracker loses the eyes (a blink, a look away)
// and is left at its last noisy sample. Where the samples before the stop were a fixation, the
// look is where that fixation was, and a first sample after the gap that lies within the
// fixation's noise goes on with it instead of being taken as it is.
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
    // How far a fixation's samples may scatter; 0 or less: no fixations.
    double FixationRadius = 0;
    static constexpr qint64 FixationMs = 250;
    static constexpr int FixationSamples = 5;

    bool Enabled() const { return MinCutoff > 0; }

    // Takes the pointer's position `raw` at time `ms`; returns the filtered position.
    QPointF Filter(QPointF raw, qint64 ms);
    // Takes `raw` as it is, forgetting the speed.
    void Reset(QPointF raw, qint64 ms);
    // Puts the look at `look`, forgetting the speed; the raw position and its rest stay.
    void SettleAt(QPointF look);
    // Where the pointer fixated when it stopped: the mean of the samples of the FixationMs
    // before the last one, if there were at least FixationSamples of them, none lay farther
    // than FixationRadius from their mean, and the last one lies within their noise. Nothing
    // without a radius, or when the last sample went somewhere else.
    std::optional<QPointF> Fixation() const;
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
    struct TSample {
        QPointF Pos;
        qint64 Ms = 0;
    };
    void Remember(QPointF raw, qint64 ms);
    // The fixation of the samples up to the `skip`-th newest, if `next` lies within its noise.
    std::optional<QPointF> FixationBefore(int skip, QPointF next) const;

    // The latest samples, the newest at FNext - 1; enough for FixationMs at 120 Hz.
    std::array<TSample, 40> FRecent{};
    int FNext = 0;
    int FCount = 0;
    bool FHas = false;
    bool FWasReset = false;
    QPointF FPos;
    QPointF FRaw;
    QPointF FSpeed; // filtered, in pixels per second
    qint64 FLastMs = 0;
    qint64 FChangeMs = 0;
};
