#pragma once

#include <QPoint>
#include <QRect>
#include <QtGlobal>
#include <deque>

// The loupe's geometry, in pad coordinates, without widgets: where it stands beside the look,
// which part of the picture it magnifies, and which picture point a look inside it chooses.
//
// The loupe magnifies a square of picture pixels centred on the anchor (where the look rests on
// the picture) and stands beside it, never over it: at least `gap` pixels from the anchor, so
// that the look's own jitter never falls into it and a look into it is a new fixation. While the
// fixation it opened for wanders, the anchor follows it FollowLagMs behind and the loupe slides
// along on the side it has, changing sides only when that side no longer fits: the first samples
// of a saccade, still within the fixation, never move it before the eye lands in it. A look
// inside holds it still: the point is the picture pixel shown under the look, so the point moves
// at 1/zoom of the eye's movement (a loupe that followed the look inside would run away from
// it). A new fixation outside closes it.
//
// A look inside is an aim into the loupe only when it rests within AimReach of the mark and
// landed there once the user could have seen the loupe (SeeMs after it came up); the samples on
// the way in count for nothing. Any other rest inside is a look at the picture the loupe
// covers: it never gets the loupe's point, and once it stays the loupe goes.
class TLoupeGeometry {
public:
    enum class TSide { Right, Left, Below, Above };

    // zoom: screen pixels per picture pixel (2 or more). side: the loupe's wanted side length in
    // screen pixels; the shown side is a whole, odd number of picture pixels times the zoom.
    // gap: at least beyond the magnified pixels, which the loupe never covers.
    TLoupeGeometry(int zoom, int side, int gap);

    int Zoom() const { return FZoom; }
    // The picture pixels along a side of what the loupe shows (odd: the anchor lies at its middle).
    int SourceSide() const { return FSourceSide; }
    int Gap() const { return FGap; }

    // How far behind the wandering fixation the anchor follows, ms.
    static constexpr qint64 FollowLagMs = 100;
    // Over how long the fixation's positions are averaged for the anchor, ms.
    static constexpr qint64 AnchorSpanMs = 400;
    // A look that lands in the loupe sooner than this after it came up was on its way before
    // the eye could see it (a saccade takes some 200 ms to plan): no aim into it.
    static constexpr qint64 SeeMs = 200;
    // How far from the mark a look inside may rest and still be an aim at it: half the gap,
    // a fixation's radius, the scatter of a look's centre that aims at one pixel. Further off
    // it is a look at the picture beneath, which would otherwise get a point beside the anchor.
    int AimReach() const { return FGap / 2; }

    // The look at `look` at time `now` (ms), resting in fixation `lookId` or moving, within
    // `area`, the part of the pad the loupe may take. Opens the loupe, moves it along, holds it
    // still while the look is inside it, or closes it for a fixation elsewhere.
    void Look(QPoint look, bool resting, int lookId, qint64 now, QRect area);
    void Close();

    bool IsOpen() const { return FOpen; }
    // The loupe went because the look rested in it on the picture it covered: that look saw
    // the picture there only from then on.
    bool ClosedUnderLook() const { return !FOpen && FClosedUnderLook; }
    // True while the look is inside the open loupe: the loupe then chooses the point.
    bool LookInside() const { return FOpen && FInside; }
    QPoint Anchor() const { return FAnchor; }
    TSide Side() const { return FSide; }
    // Where the loupe stands, in pad coordinates.
    QRect Rect() const { return FRect; }
    // The picture pixels it shows.
    QRect Source() const;
    // The picture point a dwell now would place: the pixel under the look inside, else the anchor.
    QPoint Point() const;
    // The picture pixel shown at `pad` (a position inside the loupe).
    QPoint PointAt(QPoint pad) const;
    // Where the loupe shows the middle of picture pixel `picture`, in pad coordinates.
    QPoint Shows(QPoint picture) const;

private:
    // Where the loupe would stand on `side` of `anchor`, kept within `area`; null when it does
    // not fit there with its gap.
    QRect Place(TSide side, QPoint anchor, QRect area) const;
    // Whether a look inside lies within AimReach of where the loupe shows the anchor: near
    // enough to be an aim at it.
    bool AimsAtTheMark(QPoint look) const;
    // The look rests (or passes) inside the open loupe.
    void LookInsideAt(QPoint look, bool resting, int lookId, qint64 now);
    // Stands beside `anchor`, on the side it has while that fits; closes where none fits.
    void StandBeside(QPoint anchor, QRect area);
    // Where the fixation rested FollowLagMs ago.
    QPoint Lagged(qint64 now) const;

    struct TRest {
        qint64 t;
        QPoint at;
    };

    int FZoom;
    int FSourceSide;
    int FGap;
    bool FOpen = false;
    bool FInside = false;
    bool FClosedUnderLook = false;
    QPoint FAnchor;
    QPoint FLook;
    TSide FSide = TSide::Right;
    QRect FRect;
    int FLookId = 0;
    int FInsideId = 0;
    QPoint FInsideSum;
    int FInsideCount = 0;
    // Since when a fixation other than the loupe's rests outside it; -1 while none does.
    qint64 FElsewhereSince = -1;
    // Since when a rest inside it is no aim at it; -1 while none is.
    qint64 FBeneathSince = -1;
    // When the loupe came up, and the look last seen resting inside with when it was first seen.
    qint64 FOpenedAt = 0;
    int FSeenId = -1;
    qint64 FSeenAt = 0;
    // The fixation's recent positions, oldest first.
    std::deque<TRest> FRests;
};
