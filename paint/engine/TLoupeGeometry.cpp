#include "TLoupeGeometry.h"

#include <algorithm>
#include <cmath>
#include <QPointF>

TLoupeGeometry::TLoupeGeometry(int zoom, int side, int gap)
    : FZoom(std::max(2, zoom)), FSourceSide(std::max(1, side / FZoom) | 1), FGap(std::max(gap, FSourceSide / 2 + 1))
{
}

void TLoupeGeometry::Close()
{
    FOpen = false;
    FInside = false;
    FElsewhereSince = -1;
    FBeneathSince = -1;
    FSeenId = -1;
    FRests.clear();
}

QRect TLoupeGeometry::Source() const
{
    const int half = FSourceSide / 2;
    return {FAnchor.x() - half, FAnchor.y() - half, FSourceSide, FSourceSide};
}

QPoint TLoupeGeometry::PointAt(QPoint pad) const
{
    const QPoint local = pad - FRect.topLeft();
    // Floor, not truncation: a look just left of or above the loupe's edge is outside its first pixel.
    auto cell = [this](int v) { return v >= 0 ? v / FZoom : -((-v + FZoom - 1) / FZoom); };
    return Source().topLeft() + QPoint(cell(local.x()), cell(local.y()));
}

QPoint TLoupeGeometry::Shows(QPoint picture) const
{
    return FRect.topLeft() + (picture - Source().topLeft()) * FZoom + QPoint(FZoom / 2, FZoom / 2);
}

QRect TLoupeGeometry::Place(TSide side, QPoint anchor, QRect area) const
{
    const int size = FSourceSide * FZoom;
    if (size > area.width() || size > area.height())
        return {};
    int x = 0, y = 0;
    switch (side) {
    case TSide::Right:
        x = anchor.x() + FGap;
        break;
    case TSide::Left:
        x = anchor.x() - FGap - size + 1;
        break;
    case TSide::Below:
        y = anchor.y() + FGap;
        break;
    case TSide::Above:
        y = anchor.y() - FGap - size + 1;
        break;
    }
    const bool horizontal = side == TSide::Right || side == TSide::Left;
    // Across the side it stands on, it is centred on the anchor as far as the area lets it.
    if (horizontal)
        y = std::clamp(anchor.y() - size / 2, area.top(), area.bottom() + 1 - size);
    else
        x = std::clamp(anchor.x() - size / 2, area.left(), area.right() + 1 - size);
    const QRect rect(x, y, size, size);
    return area.contains(rect) ? rect : QRect();
}

QPoint TLoupeGeometry::Lagged(qint64 now) const
{
    // The mean of the fixation over a while, up to FollowLagMs ago: it moves with the slow wander
    // of the fixation, not with the jitter of its samples.
    qint64 n = 0;
    QPoint sum;
    for (const TRest &r : FRests)
        if (r.t <= now - FollowLagMs) {
            sum += r.at;
            ++n;
        }
    if (n == 0)
        return FRests.front().at;
    return {int(std::lround(double(sum.x()) / double(n))), int(std::lround(double(sum.y()) / double(n)))};
}

void TLoupeGeometry::Look(QPoint look, bool resting, int lookId, qint64 now, QRect area)
{
    FLook = look;
    if (FOpen && FRect.contains(look)) {
        LookInsideAt(look, resting, lookId, now);
        return;
    }
    // Outside, the loupe chooses nothing, also while the eye is on its way.
    FInside = false;
    FBeneathSince = -1;
    FSeenId = -1;
    if (!resting)
        // A saccade: the loupe waits for where the eye comes to rest.
        return;
    if (FOpen && lookId != FLookId) {
        // The eye rests elsewhere now: the loupe of that look opens when its dwell is under way.
        // The first samples of a pointer's way into the loupe may be taken for a look of their
        // own: only one that stays elsewhere closes it.
        if (FElsewhereSince < 0)
            FElsewhereSince = now;
        if (now - FElsewhereSince >= FollowLagMs)
            Close();
        return;
    }
    FElsewhereSince = -1;
    if (!FOpen) {
        FRests.clear();
        FOpenedAt = now;
        FClosedUnderLook = false;
    }
    FLookId = lookId;
    FRests.push_back({now, look});
    while (!FRests.empty() && FRests.front().t < now - FollowLagMs - AnchorSpanMs)
        FRests.pop_front();
    StandBeside(Lagged(now), area);
}

void TLoupeGeometry::LookInsideAt(QPoint look, bool resting, int lookId, qint64 now)
{
    // Held still: what the user looks at in it stays where it is.
    FElsewhereSince = -1;
    if (!resting) {
        // On the way through it: no aim yet, and no sample of the way counts for the point.
        FInside = false;
        FBeneathSince = -1;
        return;
    }
    if (lookId != FSeenId) {
        FSeenId = lookId;
        FSeenAt = now;
        FInsideSum = {};
        FInsideCount = 0;
    }
    if (FInside && lookId == FInsideId) {
        // An aim once taken stays one for the whole look; the point comes from all of it, not
        // from its latest jitter.
        FInsideSum += look;
        ++FInsideCount;
        return;
    }
    if (FSeenAt - FOpenedAt >= SeeMs && AimsAtTheMark(look)) {
        FInside = true;
        FInsideId = lookId;
        FBeneathSince = -1;
        FInsideSum = look;
        FInsideCount = 1;
        return;
    }
    // Landed too soon after the loupe came up to have been aimed at it, or far from its mark:
    // a look at the picture the loupe covers. It chooses nothing; once it stays, the loupe goes,
    // so that the look sees what it looks at.
    FInside = false;
    if (FBeneathSince < 0)
        FBeneathSince = now;
    if (now - FBeneathSince >= FollowLagMs) {
        Close();
        FClosedUnderLook = true;
    }
}

bool TLoupeGeometry::AimsAtTheMark(QPoint look) const
{
    const QPoint d = look - Shows(FAnchor);
    const qint64 reach = AimReach();
    return qint64(d.x()) * d.x() + qint64(d.y()) * d.y() <= reach * reach;
}

QPoint TLoupeGeometry::Point() const
{
    if (!LookInside())
        return FAnchor;
    const QPointF mean = QPointF(FInsideSum) / double(std::max(1, FInsideCount));
    return PointAt(mean.toPoint());
}

void TLoupeGeometry::StandBeside(QPoint anchor, QRect area)
{
    // The side it has while that fits, so that it slides along with the look; else the first
    // that fits.
    const TSide order[] = {FOpen ? FSide : TSide::Right, TSide::Right, TSide::Left, TSide::Below, TSide::Above};
    for (TSide side : order) {
        const QRect rect = Place(side, anchor, area);
        if (!rect.isNull()) {
            FOpen = true;
            FSide = side;
            FRect = rect;
            FAnchor = anchor;
            return;
        }
    }
    // Nowhere beside the look: a loupe over what it magnifies would trap the look, so none.
    Close();
}
