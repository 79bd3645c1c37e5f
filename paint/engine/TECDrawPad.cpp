#include "TECDrawPad.h"

#include "PadDisplay.h"
#include "TControlUnit.h"
#include "TOptions.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <cstdlib>
#include <limits>

namespace {

// Pixels a repaint may cover beyond what changed, to keep its clip a single rectangle.
constexpr qint64 MaxPlainRepaint = 512 * 1024;

// The tools whose points snap: those that draw figures through placed points.
bool MeetsPoints(TPaintTool tool)
{
    switch (tool) {
    case ptCircle:
    case ptEllipse:
    case ptSquare:
    case ptRectangle:
    case ptPolygon:
    case ptLine:
    case ptPolyline:
        return true;
    default:
        return false;
    }
}

} // namespace

TECDrawPad::TECDrawPad(QWidget *parent)
    : TECImage(parent), PaintInfo(this), FPaint(std::make_unique<TPaint>())
{
    SetCursorStyle(ecsEye);
    // A dwell draws where it rests.
    PickByPlace = true;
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
    if (style == ecsEye && FPaint && !FCommitting) {
        const QRegion band = FPaint->PreviewRegion();
        if (!band.isEmpty())
            FPaint->TakeOffPreview();
        ShowChanges(band, 0);
    }
}

void TECDrawPad::ShowCurrentPicture()
{
    QImage &display = Picture();
    if (display.size() != size() || display.format() != QImage::Format_RGB32)
        display = QImage(size(), QImage::Format_RGB32);
    ShowPicture(FPaint->CurrentPicture(), display);
    FShownRaster = 0;
    update();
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
    const int width = Picture().width(), height = Picture().height();
    for (int y = 0; y < height; y += raster)
        rows += QRect(0, y, width, std::min(2, height - y));
    return rows;
}

void TECDrawPad::ShowChanges(QRegion changed, int raster)
{
    QImage &display = Picture();
    if (display.size() != size() || display.format() != QImage::Format_RGB32) {
        // The pad has been given another size: the whole image afresh.
        display = QImage(size(), QImage::Format_RGB32);
        changed = QRegion(display.rect());
    }
    if (raster != FShownRaster) {
        changed += RasterRows(FShownRaster);
        changed += RasterRows(raster);
        FShownRaster = raster;
    }
    changed &= display.rect();
    for (const QRect &r : changed) {
        ShowPicture(FPaint->CurrentPicture(), display, r);
        DrawRaster(display, raster, r);
    }
    // Painting through a clip of many pieces costs more than painting a few hundred thousand
    // pixels more: a box of up to that size is repainted whole.
    const QRect box = changed.boundingRect();
    if (qint64(box.width()) * box.height() <= MaxPlainRepaint)
        update(box);
    else
        update(changed);
}

void TECDrawPad::EyeMouseMove(Qt::KeyboardModifiers shift, int x, int y)
{
    TECImage::EyeMouseMove(shift, x, y);
    // The live point follows where the user looks (the pointer without its jitter); in
    // watch mode nothing draws it.
    const QPoint look = ControlUnit ? ControlUnit->LookFor(this, x, y) : QPoint(x, y);
    LastX = look.x();
    LastY = look.y();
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
    if (PaintInfo.Count < PaintInfo.Needed)
        PlacePoint(PointHere());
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

void TECDrawPad::resizeEvent(QResizeEvent *event)
{
    TECImage::resizeEvent(event);
    if (event->size() != event->oldSize())
        PadResize();
}

void TECDrawPad::paintEvent(QPaintEvent *event)
{
    const QImage &display = Picture();
    if (display.isNull())
        return;
    QPainter p(this);
    for (const QRect &r : event->region()) {
        const QRect area = r & display.rect();
        if (!area.isEmpty())
            p.drawImage(area.topLeft(), display, area);
    }
}

void TECDrawPad::PadResize()
{
    // The picture keeps its own size (an opened bitmap can have another one); unsaved work is
    // never thrown away by a change of the window.
    ShowCurrentPicture();
}
