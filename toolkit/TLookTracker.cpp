#include "TLookTracker.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

double Distance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

} // namespace

void TLookTracker::Clear()
{
    const int id = FLook.Id;
    FLook = TLook();
    // Numbers only grow: a hold anchored to an old number must never match a new fixation.
    FLook.Id = id;
    FWindow.clear();
    FSum = QPointF();
    FCluster.clear();
    FOut = false;
    FLeftWhileStreaming = false;
    FEnded = false;
    FLastRaw = QPoint(-1000000, -1000000);
    FOnEdge = false;
    FLastMs = -1000000;
    FLastInMs = -1000000;
    Filter.Clear();
}

bool TLookTracker::NearFixation(QPointF p) const
{
    return !FWindow.empty() && Distance(p, Centre()) <= Radius;
}

bool TLookTracker::MostlyInside(const std::deque<TPoint> &points)
{
    const auto edges = std::count_if(points.begin(), points.end(), [](const TPoint &q) { return q.Edge; });
    return points.size() - size_t(edges) > size_t(edges);
}

void TLookTracker::Add(TPoint p)
{
    FWindow.push_back(p);
    FSum += p.Pos;
    FWindowEdges += p.Edge ? 1 : 0;
    while (FWindow.size() > 1 && p.Ms - FWindow.front().Ms > CentreMs) {
        FSum -= FWindow.front().Pos;
        FWindowEdges -= FWindow.front().Edge ? 1 : 0;
        FWindow.pop_front();
    }
    FLastInMs = p.Ms;
    FOut = false;
    FCluster.clear();
    FLook.Kind = TLook::TKind::Fixation;
    FLook.Pos = Centre();
}

bool TLookTracker::Established() const
{
    return FWindow.size() >= size_t(MinFixationSamples) && FWindow.back().Ms - FFixationStart >= MinFixationMs;
}

bool TLookTracker::Tight(TPoint p) const
{
    // A fixation only begun keeps every sample within the radius of their mean; one whose
    // samples run on was the eye still on its way (the first sample after a blink, or back
    // from past the screen's edge).
    const QPointF mean = (FSum + p.Pos) / double(FWindow.size() + 1);
    return Distance(p.Pos, mean) <= Radius &&
           std::all_of(FWindow.begin(), FWindow.end(), [&](const TPoint &q) { return Distance(q.Pos, mean) <= Radius; });
}

void TLookTracker::Begin(std::deque<TPoint> cluster, bool mayBeSameLook)
{
    FRestBegun = false;
    FProvisional = false;
    QPointF sum;
    for (const TPoint &p : cluster)
        sum += p.Pos;
    const QPointF mean = sum / double(cluster.size());
    // Measured from where the look began, so that a row of short fixations (reading) never
    // chains into one long look.
    // A correction follows a landing soon; a fixation that rested longer and moves on is
    // reading or looking about, and its next one a new look.
    // Once a control fired on the look, the eye that moves on looks at something new, which
    // must wait a whole dwell of its own.
    const bool sameLook = mayBeSameLook && !FEnded && !FWindow.empty() &&
                          Distance(mean, FAnchor) <= SameLookRadii * Radius && FLeftAfterMs <= CorrectionWithinMs;
    FEnded = false;
    if (!sameLook) {
        ++FLook.Id;
        FAnchor = mean;
        // A cluster that formed out of a move counts from after the eye's landing; a pointer
        // that jumped after a rest counts from its arrival.
        const qint64 landing = cluster.size() > 1 ? LandingMs : 0;
        FLook.Arrived = cluster.front().Ms;
        FLook.Onset = std::min(cluster.front().Ms + landing, cluster.back().Ms);
    }
    FLook.Settled = std::min(cluster.front().Ms + (cluster.size() > 1 ? LandingMs : 0), cluster.back().Ms);
    FWindow.clear();
    FSum = QPointF();
    FWindowEdges = 0;
    const TPoint last = cluster.back();
    cluster.pop_back();
    for (const TPoint &p : cluster) {
        FWindow.push_back(p);
        FSum += p.Pos;
        FWindowEdges += p.Edge ? 1 : 0;
    }
    Add(last);
}

bool TLookTracker::TrimCluster()
{
    // Drops the oldest samples until every one lies within the radius of their mean.
    for (;;) {
        QPointF sum;
        for (const TPoint &p : FCluster)
            sum += p.Pos;
        const QPointF mean = sum / double(FCluster.size());
        const bool tight = std::all_of(FCluster.begin(), FCluster.end(),
                                       [&](const TPoint &p) { return Distance(p.Pos, mean) <= Radius; });
        if (tight)
            return FCluster.size() >= size_t(MinFixationSamples) &&
                   FCluster.back().Ms - FCluster.front().Ms >= MinFixationMs && MostlyInside(FCluster);
        FCluster.pop_front();
    }
}

void TLookTracker::Move(qint64 now, QPointF raw)
{
    if (!FOut && FLook.Kind != TLook::TKind::Moving && FLook.Kind != TLook::TKind::None) {
        // Leaving a fixation that was well under way while its samples kept coming: if the
        // samples stop now, the tracker lost the eye.
        FLeftWhileStreaming = Established() && now - FLastInMs < StillMs;
        FLeftAfterMs = FWindow.empty() ? 0 : FWindow.back().Ms - FFixationStart;
        FLook.LeftAt = now;
    }
    FOut = true;
    FLook.Kind = TLook::TKind::Moving;
    FLook.Pos = Filter.Enabled() ? Filter.Position() : raw;
}

const TLook &TLookTracker::Sample(QPoint raw, qint64 now)
{
    const qint64 gap = now - FLastMs;
    FPreviousStepSpeed = FLastStepSpeed;
    FLastStepSpeed = Distance(QPointF(raw), QPointF(FLastRaw)) / double(std::max<qint64>(1, gap));
    FLastMs = now;
    FLastRaw = raw;
    if (gap < RestGapMs)
        FLastRest = raw;
    const QPointF look = Offset.Corrected(QPointF(raw));
    Filter.Filter(look, now);
    const bool wasOnEdge = std::exchange(FOnEdge, OnScreenEdge && OnScreenEdge(raw));
    const TPoint p{look, now, FOnEdge};
    if (FOnEdge) {
        // A fixation on a control at the edge keeps the samples clamped there while most of
        // its samples lie inside; a look past the edge is no look at what lies there.
        if (NearFixation(p.Pos) && Established() && int(FWindow.size()) - FWindowEdges > FWindowEdges + 1) {
            Add(p);
            return FLook;
        }
        Move(now, p.Pos);
        FLeftWhileStreaming = false;
        Cluster(p);
        return FLook;
    }
    // Back from past the edge, where the clamped pointer sent no moves, the eye is still on
    // its way: no rest.
    const bool rested = (FLook.Kind == TLook::TKind::None || gap >= RestGapMs) && !wasOnEdge;
    if (rested && FLook.Kind != TLook::TKind::Lost && !Established()) {
        // A still pointer that moved: the same look within the precision, else a new one.
        const QPoint d = raw - FLastRest;
        FLastRest = raw;
        if (FLook.Kind != TLook::TKind::None && !FWindow.empty() && std::max(std::abs(d.x()), std::abs(d.y())) <= Precision) {
            Add(p);
            return FLook;
        }
        FFixationStart = now;
        Begin({p}, false);
        FRestBegun = true;
        return FLook;
    }
    if (NearFixation(p.Pos) && (Established() || Tight(p))) {
        if (FRestBegun && FWindow.size() == 1 && gap <= ClusterGapMs) {
            // The samples keep coming: an eye tracker's, not a still pointer's, and the first
            // of them may have come as the eye was landing.
            FLook.Onset = std::max(FLook.Onset, FLook.Arrived + LandingMs);
            FLook.Settled = std::max(FLook.Settled, FLook.Onset);
        }
        Add(p);
        return FLook;
    }
    // After a blink the tracker's first samples may stray: only a cluster of them is a look.
    if (rested && FLook.Kind != TLook::TKind::Lost) {
        FFixationStart = now;
        FLastRest = raw;
        Begin({p}, false);
        FRestBegun = true;
        return FLook;
    }
    if (!FOut && FRestBegun && !Established()) {
        // The sample that began the fixation after a rest was the eye on its way (the first
        // after a blink, or a jump): no place to come back to.
        FProvisional = true;
        Move(now, p.Pos);
        FWindow.clear();
        FSum = QPointF();
        FWindowEdges = 0;
        Cluster(p);
        return FLook;
    }
    Move(now, p.Pos);
    Cluster(p);
    return FLook;
}

void TLookTracker::Cluster(TPoint p)
{
    // A cluster is one run of samples: the tracker's samples on both sides of a blink, where
    // it lost the eye, are no fixation together; a pointer that moved a pixel after a pause
    // (the server sends no move while it stays) goes on with its run.
    if (!FCluster.empty() && p.Ms - FCluster.back().Ms > ClusterGapMs &&
        Distance(p.Pos, FCluster.back().Pos) > Radius / 2)
        FCluster.clear();
    FCluster.push_back(p);
    if (TrimCluster()) {
        FFixationStart = FCluster.front().Ms;
        Begin(std::move(FCluster), !FProvisional);
        FCluster.clear();
    }
}

qint64 TLookTracker::IdleDueAt() const
{
    return FLook.Kind == TLook::TKind::Moving ? FLastMs + StillMs : -1;
}

const TLook &TLookTracker::Idle(qint64 now)
{
    if (FLook.Kind != TLook::TKind::Moving || now < IdleDueAt())
        return FLook;
    // A dive is a jump still under way when the samples stop; a saccade that lands brakes.
    const bool diving = FLastStepSpeed > Radius / DiveMsPerRadius && FLastStepSpeed > FPreviousStepSpeed / 2;
    if (FLeftWhileStreaming && !FWindow.empty() && diving) {
        // The samples stopped on their way out of a fixation: a blink, or the tracker lost
        // the eye. The look stays where the fixation was.
        FLook.Kind = TLook::TKind::Lost;
        FLook.Pos = Centre();
        FCluster.clear();
        return FLook;
    }
    if (OnScreenEdge && OnScreenEdge(FLastRaw)) {
        // Resting at the edge after a look past it.
        FLook.Kind = TLook::TKind::Lost;
        if (!FWindow.empty())
            FLook.Pos = Centre();
        FCluster.clear();
        return FLook;
    }
    // A pointer that moved and stopped: looked at where it rests.
    FFixationStart = FLastMs;
    const QPointF look = Offset.Corrected(QPointF(FLastRaw));
    Begin({TPoint{look, FLastMs}});
    Filter.Reset(look, now);
    return FLook;
}
