#pragma once

#include <QPoint>
#include <QRect>

// The loupe's geometry, in pad coordinates, without widgets: where it stands beside the look,
// which part of the picture it magnifies, and which picture point a look inside it chooses.
//
// The loupe magnifies a square of picture pixels centred on the anchor (where the look rests on
// the picture) and stands beside it, never over it: at least `gap` pixels from the anchor, so
// that the look's own jitter never falls into it and a look into it is a new fixation. While the
// look rests outside, the anchor follows it and the loupe slides along on the side it has,
// changing sides only when that side no longer fits. A look inside holds it still: the point is
// the picture pixel shown under the look, so the point moves at 1/zoom of the eye's movement. A
// loupe that followed the look inside would run away from it.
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

    // The look rests (`resting`) or moves at `look` within `area`, the part of the pad the loupe
    // may take. Opens the loupe, moves it along, or holds it still while the look is inside it.
    void Look(QPoint look, bool resting, QRect area);
    void Close();

    bool IsOpen() const { return FOpen; }
    // True while the look is inside the open loupe: the loupe then chooses the point.
    bool LookInside() const { return FOpen && FInside; }
    QPoint Anchor() const { return FAnchor; }
    TSide Side() const { return FSide; }
    // Where the loupe stands, in pad coordinates.
    QRect Rect() const { return FRect; }
    // The picture pixels it shows.
    QRect Source() const;
    // The picture point a dwell now would place: the pixel under the look inside, else the anchor.
    QPoint Point() const { return LookInside() ? PointAt(FLook) : FAnchor; }
    // The picture pixel shown at `pad` (a position inside the loupe).
    QPoint PointAt(QPoint pad) const;
    // Where the loupe shows the middle of picture pixel `picture`, in pad coordinates.
    QPoint Shows(QPoint picture) const;

private:
    // Where the loupe would stand on `side` of `anchor`, kept within `area`; null when it does
    // not fit there with its gap.
    QRect Place(TSide side, QPoint anchor, QRect area) const;

    int FZoom;
    int FSourceSide;
    int FGap;
    bool FOpen = false;
    bool FInside = false;
    QPoint FAnchor;
    QPoint FLook;
    TSide FSide = TSide::Right;
    QRect FRect;
};
