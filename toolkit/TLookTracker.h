#pragma once

#include "TGazeFilter.h"
#include "TLookOffset.h"

#include <QPoint>
#include <QPointF>
#include <QtGlobal>
#include <deque>
#include <functional>

// Where the user looks, as the look stage of the dwell detector sees it.
struct TLook {
    enum class TKind {
        None,     // nothing seen yet
        Fixation, // the eye rests: Pos is the fixation's centre
        Moving,   // the eye moves (a saccade, a stray sample): Pos is the filtered pointer
        Lost,     // the tracker lost the eye after a fixation (a blink): Pos is where it rested
    };
    TKind Kind = TKind::None;
    QPointF Pos;
    // The fixation's number: a new one after every saccade to somewhere else. A look that
    // leaves and comes back to the same fixation without resting elsewhere keeps its number.
    int Id = 0;
    // When the eye came to rest in this fixation: the first sample of the fixation, and the
    // moment from which it counts, after the eye's landing.
    qint64 Arrived = 0;
    qint64 Onset = 0;
    // When the eye settled where it rests now: a correction within the same look moves it on.
    qint64 Settled = 0;
    // Moving or Lost: when the eye left the fixation.
    qint64 LeftAt = 0;
};

// The look stage: turns pointer samples into fixations, as real eyes make them.
//
// The eye rests when every sample of a short sliding window lies within a radius of their
// mean (dispersion, about one degree of visual angle); a fixation goes on while each new
// sample lies within the radius of the centre of its latest samples, so the slow wander of
// a real fixation is followed and never ends it. A sample beyond the radius begins a move;
// the next fixation begins where a new cluster of samples forms. One that forms within two
// radii of where the look began is the same look (a micro-saccade, a correction): it keeps
// its number. After a control fired on the look, no later fixation joins it: the next one
// is a new look however near.
//
// An eye tracker's pointer stops when the tracker loses the eye; just before a blink its last
// samples often dive hundreds of pixels. Samples that leave a fixation and then stop are no
// look: the fixation goes on where it was, and the tracker's next samples near it continue
// it. Positions on the screen's outermost pixels are where the pointer is clamped after a
// look past the edge: they are no look either.
//
// Every position is the pointer's less the tracker's offset (Offset): the look is where the
// eye is. Only the screen's edge is judged from the pointer itself, where it is clamped.
//
// A pointer that moves after resting (a mouse, a still pointer moved in steps) is taken where
// it comes to rest: a sample after a rest that moved beyond the precision begins a new look at
// once. Only an eye tracker's fixation, whose samples kept coming, goes on within its radius.
class TLookTracker {
public:
    // The radius of a fixation in pixels; its default is one degree at 60 cm on a 96 dpi screen.
    double Radius = 38;
    // How far a still pointer may move and still be the same look, in pixels in each direction.
    int Precision = 5;
    // How long the samples that begin a fixation must span, and how many there must be.
    static constexpr qint64 MinFixationMs = 80;
    static constexpr int MinFixationSamples = 3;
    // Samples further apart than this, and apart in place, belong to no cluster together.
    static constexpr qint64 ClusterGapMs = 50;
    // The centre of a fixation is the mean of its samples of this many ms.
    static constexpr qint64 CentreMs = 1000;
    // The eye's landing wobble after a saccade: the fixation counts from this long after the
    // first sample of its cluster.
    static constexpr qint64 LandingMs = 50;
    // A new fixation within this many radii of where the look began is the same look, when the
    // fixation it left had rested no longer than a correction waits.
    static constexpr double SameLookRadii = 2.0;
    static constexpr qint64 CorrectionWithinMs = 600;
    // No sample for this long after a move out of a fixation: the tracker lost the eye, if the
    // last step was a dive's: faster than a radius in this many ms (some 150 degrees a second)
    // and not braking.
    static constexpr qint64 StillMs = 100;
    static constexpr double DiveMsPerRadius = 10;
    // A sample that comes this long after the one before comes after a rest.
    static constexpr qint64 RestGapMs = TGazeFilter::RestGapMs;

    // Whether a screen position lies on the screen's outermost pixels (clamped); none are
    // unless set.
    std::function<bool(QPoint)> OnScreenEdge;

    // Takes one real pointer move.
    const TLook &Sample(QPoint raw, qint64 now);
    // No move has come since the last one: when IdleDueAt() is reached, decides whether the
    // pointer stopped where it was going (it is looked at there) or the tracker lost the eye.
    const TLook &Idle(qint64 now);
    // When Idle should run, -1 when nothing waits for it.
    qint64 IdleDueAt() const;

    const TLook &Current() const { return FLook; }
    // The number the next fixation will get, unless it is the same look as the last.
    int NextId() const { return FLook.Id + 1; }
    // The number of the fixation that is going on, or of the next one while the eye moves.
    int AnchorId() const
    {
        return FLook.Kind == TLook::TKind::Moving || FLook.Kind == TLook::TKind::None ? NextId() : FLook.Id;
    }
    QPoint LastRaw() const { return FLastRaw; }
    qint64 LastSampleMs() const { return FLastMs; }
    // Forgets everything: the next sample begins afresh.
    void Clear();
    // The look has done what it was for (a control fired on it): the next fixation that forms
    // elsewhere is a look of its own, however near and soon, and counts from its own landing.
    // The fixation going on keeps its number while the eye stays in it (a blink included).
    void EndLook() { FEnded = true; }

    // The smoothing filter the look follows while it moves.
    TGazeFilter Filter;
    // The tracker's offset, taken out of every sample; the raw positions (LastRaw, the
    // screen's edge) stay the pointer's.
    TLookOffset Offset;

private:
    struct TPoint {
        QPointF Pos;
        qint64 Ms = 0;
        // On the screen's outermost pixels: maybe clamped there from beyond.
        bool Edge = false;
    };
    void Begin(std::deque<TPoint> cluster, bool mayBeSameLook = true);
    bool Established() const;
    bool Tight(TPoint p) const;
    void Add(TPoint p);
    QPointF Centre() const { return FSum / double(FWindow.size()); }
    bool NearFixation(QPointF p) const;
    bool TrimCluster();
    // Most of the samples lie inside the screen: the look is on it, whatever the others.
    static bool MostlyInside(const std::deque<TPoint> &points);
    void Move(qint64 now, QPointF raw);
    void Cluster(TPoint p);

    TLook FLook;
    // The fixation's latest samples (CentreMs of them) and their sum.
    std::deque<TPoint> FWindow;
    QPointF FSum;
    int FWindowEdges = 0;
    qint64 FFixationStart = 0;
    // How long the fixation the eye left last had rested.
    qint64 FLeftAfterMs = 0;
    // Where the look began: its first fixation's centre.
    QPointF FAnchor;
    // Samples since the eye left the fixation, newest last, that may form the next one.
    std::deque<TPoint> FCluster;
    // Whether the samples out of the fixation came while the tracker streamed samples within
    // it: a stop then is the tracker losing the eye, not a pointer coming to rest.
    bool FLeftWhileStreaming = false;
    bool FOut = false;
    bool FOnEdge = false;
    // The speed of the last step, pixels per ms.
    double FLastStepSpeed = 0;
    double FPreviousStepSpeed = 0;
    // The fixation began with one sample after a rest.
    bool FRestBegun = false;
    // The eye left a fixation that had only begun after a rest: the next is a look of its own.
    bool FProvisional = false;
    // A control fired on the look: no later fixation joins it.
    bool FEnded = false;
    QPoint FLastRaw{-1000000, -1000000};
    // Where a still pointer last came to rest.
    QPoint FLastRest{-1000000, -1000000};
    qint64 FLastMs = -1000000;
    qint64 FLastInMs = -1000000;
};
