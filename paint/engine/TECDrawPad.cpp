#include "TECDrawPad.h"

#include "PadDisplay.h"
#include "TControlUnit.h"
#include "TOptions.h"
#include "TPadLoupe.h"
#include "TToolTable.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <cstdlib>
#include <limits>

namespace {

// Pixels a repaint may cover beyond what changed, to keep its clip a single rectangle.
constexpr qint64 MaxPlainRepaint = 512 * 1024;
// How far a dwell on the pad has come when the loupe opens: past the fixations of a look
// around the picture (200 to 300 ms), with time left to look into it before the point is placed.
constexpr double LoupeOpensAt = 0.3;

// The tools whose points snap: those that draw figures through placed points.
bool MeetsPoints(TPaintTool tool)
{
    const TToolEntry *entry = FindTool(tool);
    return entry && entry->Figure;
}

} // namespace

TECDrawPad::TECDrawPad(QWidget *parent)
    : TECImage(parent), PaintInfo(this), FPaint(std::make_unique<TPaint>())
{
    SetCursorStyle(ecsEye);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A dwell draws where it rests.
    PickByPlace = true;
    FLoupeCheck.setInterval(100);
    connect(&FLoupeCheck, &QTimer::timeout, this, [this] {
        if (!CountingHere())
            CloseLoupe();
    });
    ShowCurrentPicture();
}

TECDrawPad::~TECDrawPad() = default;

void TECDrawPad::ChangeCursorStyle(TECCursorStyle style)
{
    SetCursorStyle(style);
    // In watch mode no further move removes the band: it comes off now. (A completed figure
    // has taken it off already.)
    // The raster marks go with it: they belong to the drawing tools, and a look resting on the
    // pad sends no move that would take them off. (The tool itself changes only after this
    // call, so WantedRaster cannot tell yet.)
    if (style == ecsEye)
        CloseLoupe();
    if (style == ecsEye && FPaint && !FCommitting) {
        const QRegion band = FPaint->PreviewRegion();
        if (!band.isEmpty())
            FPaint->TakeOffPreview();
        ShowChanges(band, 0);
    }
}

void TECDrawPad::ShowCurrentPicture()
{
    FShownRaster = 0;
    update();
}

QImage TECDrawPad::DisplayedImage() const
{
    QImage display(size(), QImage::Format_RGB32);
    ShowPicture(FPaint->CurrentPicture(), display);
    DrawRaster(display, FShownRaster);
    return display;
}

QImage TECDrawPad::ShownPart(const QRect &area) const
{
    QImage part(area.size(), QImage::Format_RGB32);
    ShowPart(FPaint->CurrentPicture(), FShownRaster, area, part);
    return part;
}

int TECDrawPad::WantedRaster() const
{
    return PaintInfo.Tool != ptWatch && Raster > 0 ? Raster : 0;
}

QRegion TECDrawPad::RasterRows(int raster) const
{
    QRegion rows;
    if (raster <= 0)
        return rows;
    for (int y = 0; y < height(); y += raster)
        rows += QRect(0, y, width(), std::min(2, height() - y));
    return rows;
}

void TECDrawPad::ShowChanges(QRegion changed, int raster)
{
    if (raster != FShownRaster) {
        changed += RasterRows(FShownRaster);
        changed += RasterRows(raster);
        FShownRaster = raster;
    }
    changed &= rect();
    // Painting through a clip of many pieces costs more than painting a few hundred thousand
    // pixels more: a box of up to that size is repainted whole.
    const QRect box = changed.boundingRect();
    if (qint64(box.width()) * box.height() <= MaxPlainRepaint)
        update(box);
    else
        update(changed);
    if (FLoupe)
        FLoupe->Refresh();
}

void TECDrawPad::EyeMouseMove(Qt::KeyboardModifiers shift, int x, int y)
{
    TECImage::EyeMouseMove(shift, x, y);
    // The live point follows where the user looks (the pointer without its jitter); in
    // watch mode nothing draws it.
    const QPoint look = ControlUnit ? ControlUnit->LookFor(this, x, y) : QPoint(x, y);
    LastX = look.x();
    LastY = look.y();
    FollowLoupe(look);
    PaintInfo.Points[PaintInfo.Count] = PointHere();
    QRegion changed = FPaint->PreviewRegion();
    FPaint->Preview(PaintInfo);
    changed += FPaint->PreviewRegion();
    ShowChanges(changed, WantedRaster());
}

QPoint TECDrawPad::RestingPoint() const
{
    if (ControlUnit)
        if (const std::optional<QPoint> rest = ControlUnit->RestingLookIn(this))
            return *rest;
    return QPoint(LastX, LastY);
}

TPointSnap TECDrawPad::Snapping() const
{
    TPointSnap snap;
    // The eraser, fill, text and pipettes act on the pixel looked at; only figures meet points.
    if (MeetsPoints(PaintInfo.Tool)) {
        snap.Radius = SnapRadius;
        if (PaintInfo.IsPolyTool() && PaintInfo.Count >= 2)
            snap.FirstPoint = PaintInfo.Points[0];
        snap.Vertices = &FVertices.At(FPaint->Document().History().Position());
        snap.Raster = WantedRaster();
        snap.Picture = FPaint->CurrentPicture().size();
    }
    return snap;
}

QPoint TECDrawPad::PointHere() const
{
    // Inside the loupe the user chooses the very pixel: nothing pulls it elsewhere.
    if (FLoupe && FLoupe->LookInside())
        return FLoupe->Point();
    return Snapping().Snapped(RestingPoint());
}

bool TECDrawPad::ClosesOnFirstPoint(QPoint here) const
{
    return PaintInfo.IsPolyTool() && PaintInfo.Count >= 2 && PaintInfo.Count < PaintInfo.Needed &&
           here == PaintInfo.Points[0];
}

void TECDrawPad::PlacePoint(QPoint here)
{
    const bool closing = ClosesOnFirstPoint(here);
    PaintInfo.Points[PaintInfo.Count] = here;
    if (PaintInfo.Count + 1 < TPaintInfo::MaxPoints)
        PaintInfo.Points[PaintInfo.Count + 1] = here;
    ++PaintInfo.Count;
    const int precision = Options ? Options->StarePrecision : 5;
    if (closing) {
        // Back on its first point: a polygon is complete (its edge back there is drawn
        // anyway), a polyline ends where it began.
        if (PaintInfo.Tool == ptPolygon)
            PaintInfo.CloseFigure();
        else
            PaintInfo.Needed = PaintInfo.Count;
    } else if (std::abs(here.x() - DwellX) < precision && std::abs(here.y() - DwellY) < precision) {
        // A second dwell on the previous point ends a polygon or polyline there.
        PaintInfo.CloseFigure();
    }
    DwellX = here.x();
    DwellY = here.y();
}

void TECDrawPad::CommitFigure()
{
    // The new picture differs from the shown one where the band was and where the figure
    // went; it is shown without raster marks (they come back with the next move).
    QRegion changed = FPaint->PreviewRegion();
    const std::uint64_t before = FPaint->Document().History().Position();
    std::vector<QPoint> vertices = TFigureVertices::Of(PaintInfo);
    FCommitting = true;
    FPaint->Commit(PaintInfo);
    FCommitting = false;
    FVertices.Record(before, FPaint->Document().History().Position(), std::move(vertices));
    changed += FPaint->LastChange();
    ShowChanges(changed, 0);
    if (OnPictureChange)
        OnPictureChange(this);
}

void TECDrawPad::Stare(QObject *sender)
{
    TECImage::Stare(sender);
    if (CursorStyle() == ecsEye)
        return;
    LoupeLookNow();
    const QPoint here = PointHere();
    CloseLoupe();
    FPlacedAt = QPoint(LastX, LastY);
    FPlacedInLook = ControlUnit && ControlUnit->GazeMode() ? ControlUnit->GazeLook().Id : -1;
    if (PaintInfo.Count < PaintInfo.Needed)
        PlacePoint(here);
    if (PaintInfo.Count == PaintInfo.Needed)
        CommitFigure();
    if (OnPointsChange)
        OnPointsChange(this);
}

void TECDrawPad::Undo()
{
    const QRegion band = FPaint->PreviewRegion();
    FPaint->Undo();
    ShowChanges(band + FPaint->LastChange(), FShownRaster);
    if (OnPictureChange)
        OnPictureChange(this);
}

void TECDrawPad::Redo()
{
    const QRegion band = FPaint->PreviewRegion();
    FPaint->Redo();
    ShowChanges(band + FPaint->LastChange(), FShownRaster);
    if (OnPictureChange)
        OnPictureChange(this);
}

void TECDrawPad::ShowChange()
{
    ShowChanges(QRegion(FPaint->LastChange()), FShownRaster);
    if (OnPictureChange)
        OnPictureChange(this);
}

bool TECDrawPad::CanTakeBackPoint() const
{
    return PaintInfo.IsPolyTool() && PaintInfo.Count > 0 && PaintInfo.Count < PaintInfo.Needed;
}

void TECDrawPad::TakeBackPoint()
{
    if (!CanTakeBackPoint())
        return;
    --PaintInfo.Count;
    // The live point stays where the pointer was last seen on the pad.
    PaintInfo.Points[PaintInfo.Count] = QPoint(LastX, LastY);
    if (PaintInfo.Count > 0) {
        // A dwell on the point before now closes the figure there, as it would have before.
        DwellX = PaintInfo.Points[PaintInfo.Count - 1].x();
        DwellY = PaintInfo.Points[PaintInfo.Count - 1].y();
    } else {
        // No point is left to dwell on again: the next dwell places the first one anew.
        DwellX = DwellY = std::numeric_limits<int>::min() / 2;
    }
    QRegion changed = FPaint->PreviewRegion();
    if (PaintInfo.Count == 0) {
        // A poly figure shows no band before its first point.
        FPaint->TakeOffPreview();
    } else {
        FPaint->Preview(PaintInfo);
    }
    changed += FPaint->PreviewRegion();
    ShowChanges(changed, WantedRaster());
    if (OnPointsChange)
        OnPointsChange(this);
}

bool TECDrawPad::CountingHere() const
{
    if (!ControlUnit || ControlUnit->Current() != this)
        return false;
    const TDwellPhase phase = ControlUnit->Phase();
    return phase == TDwellPhase::Counting || phase == TDwellPhase::Warning || phase == TDwellPhase::Away;
}

void TECDrawPad::FollowLoupe(QPoint look)
{
    const int zoom = Options ? Options->LoupeZoom : TOptions::DefaultLoupeZoom;
    if (zoom < 2 || CursorStyle() == ecsEye || !CountingHere()) {
        CloseLoupe();
        return;
    }
    if (FLoupe && FLoupe->Zoom() != zoom) {
        // The zoom was changed in the settings: a loupe of the new zoom.
        CloseLoupe();
        delete FLoupe;
        FLoupe = nullptr;
    }
    if (!FLoupe) {
        // Two fixation radii away, a look into the loupe is a new look, whose dwell counts
        // afresh, and the jitter of the look beside it never reaches it.
        const double radius = ControlUnit && ControlUnit->GazeMode() ? ControlUnit->FixationRadius() : 20;
        FLoupe = new TPadLoupe(
            this, [this](const QRect &area) { return ShownPart(area); }, [this] { return PointHere(); }, zoom,
            int(2 * radius + 4));
    }
    // It opens once the dwell is under way, not at every glance at the picture, and not again
    // in the look that has just placed a point: the next point is looked for elsewhere, and a
    // loupe back beside the look would lie where that look may go.
    const bool gaze = ControlUnit && ControlUnit->GazeMode();
    if (!FLoupe->IsOpen() && ControlUnit &&
        (ControlUnit->Progress() < LoupeOpensAt || StillWherePlaced(look, gaze)))
        return;
    const bool resting = !gaze || ControlUnit->GazeLook().Kind == TLook::TKind::Fixation;
    const int lookId = gaze ? ControlUnit->GazeLook().Id : 0;
    QRect area = visibleRegion().boundingRect();
    if (area.isEmpty())
        area = rect();
    const bool wasOpen = FLoupe->IsOpen();
    FLoupe->Follow(look, resting, lookId, ControlUnit ? ControlUnit->Now() : 0, area);
    if (FLoupe->IsOpen() && !FLoupeCheck.isActive())
        FLoupeCheck.start();
    if (wasOpen && FLoupe->Geometry().ClosedUnderLook() && ControlUnit)
        // The look rested on what the loupe covered: it has seen that part of the picture
        // only since the loupe went, and no point lands there before a whole dwell on it.
        ControlUnit->CountAfresh(this);
}

bool TECDrawPad::StillWherePlaced(QPoint look, bool gaze) const
{
    if (gaze)
        return ControlUnit->GazeLook().Id == FPlacedInLook;
    const int precision = Options ? Options->StarePrecision : 5;
    return std::abs(look.x() - FPlacedAt.x()) < precision && std::abs(look.y() - FPlacedAt.y()) < precision;
}

void TECDrawPad::LoupeLookNow()
{
    // A pointer at rest sends no moves: the eye may have come to rest in the loupe after the
    // last one reached the pad.
    if (FLoupe && FLoupe->IsOpen() && ControlUnit && ControlUnit->GazeMode())
        FollowLoupe(ControlUnit->LookIn(this));
}

void TECDrawPad::CloseLoupe()
{
    FLoupeCheck.stop();
    if (!FLoupe || !FLoupe->IsOpen())
        return;
    const bool underLook = FLoupe->LookInside();
    FLoupe->Close();
    if (underLook && ControlUnit)
        ControlUnit->AwaitFreshLook(this);
}

void TECDrawPad::leaveEvent(QEvent *event)
{
    TECImage::leaveEvent(event);
    CloseLoupe();
}

void TECDrawPad::hideEvent(QHideEvent *event)
{
    TECImage::hideEvent(event);
    CloseLoupe();
}

void TECDrawPad::resizeEvent(QResizeEvent *event)
{
    TECImage::resizeEvent(event);
    if (event->size() != event->oldSize())
        PadResize();
}

void TECDrawPad::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    // Until the first picture is used it is white, as the pad is where it has no picture: the
    // window's first paint does not wait for the picture's memory.
    static const QImage None;
    const QImage &picture = FPaint->Document().PictureArrived() ? FPaint->CurrentPicture() : None;
    for (const QRect &piece : event->region()) {
        const QRect r = piece & rect();
        if (r.isEmpty())
            continue;
        if (FPart.width() < r.width() || FPart.height() < r.height())
            FPart = QImage(std::max(FPart.width(), r.width()), std::max(FPart.height(), r.height()),
                           QImage::Format_RGB32);
        ShowPart(picture, FShownRaster, r, FPart);
        // Clipped to the one rectangle, the part is copied row by row; through the clip of the
        // whole region it would be blended span by span, spread over the thread pool.
        p.setClipRect(r);
        p.drawImage(r.topLeft(), FPart, QRect(QPoint(0, 0), r.size()));
    }
}

void TECDrawPad::PadResize()
{
    // The picture keeps its own size (an opened bitmap can have another one); unsaved work is
    // never thrown away by a change of the window.
    ShowCurrentPicture();
}
