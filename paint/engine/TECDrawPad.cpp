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

} // namespace

TECDrawPad::TECDrawPad(QWidget *parent)
    : TECImage(parent), PaintInfo(this), FPaint(std::make_unique<TPaint>())
{
    SetCursorStyle(ecsEye);
    setAttribute(Qt::WA_OpaquePaintEvent);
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
    if (style == ecsEye && FPaint && !FCommitting) {
        const QRegion band = FPaint->PreviewRegion();
        if (!band.isEmpty()) {
            FPaint->TakeOffPreview();
            ShowChanges(band, FShownRaster);
        }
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
}

void TECDrawPad::EyeMouseMove(Qt::KeyboardModifiers shift, int x, int y)
{
    TECImage::EyeMouseMove(shift, x, y);
    // The live point follows where the user looks (the pointer without its jitter); in
    // watch mode nothing draws it.
    const QPoint look = ControlUnit ? ControlUnit->LookFor(this, x, y) : QPoint(x, y);
    LastX = look.x();
    LastY = look.y();
    PaintInfo.Points[PaintInfo.Count] = look;
    QRegion changed = FPaint->PreviewRegion();
    FPaint->Preview(PaintInfo);
    changed += FPaint->PreviewRegion();
    ShowChanges(changed, WantedRaster());
}

void TECDrawPad::Stare(QObject *sender)
{
    TECImage::Stare(sender);
    if (CursorStyle() == ecsEye)
        return;
    if (PaintInfo.Count < PaintInfo.Needed) {
        const QPoint here(LastX, LastY);
        PaintInfo.Points[PaintInfo.Count] = here;
        if (PaintInfo.Count + 1 < TPaintInfo::MaxPoints)
            PaintInfo.Points[PaintInfo.Count + 1] = here;
        ++PaintInfo.Count;
        // A second dwell on the previous point ends a polygon or polyline there.
        const int precision = Options ? Options->StarePrecision : 5;
        if (std::abs(LastX - DwellX) < precision && std::abs(LastY - DwellY) < precision)
            PaintInfo.CloseFigure();
        DwellX = LastX;
        DwellY = LastY;
    }
    if (PaintInfo.Count == PaintInfo.Needed) {
        // The new picture differs from the shown one where the band was and where the figure
        // went; it is shown without raster marks (they come back with the next move).
        QRegion changed = FPaint->PreviewRegion();
        FCommitting = true;
        FPaint->Commit(PaintInfo);
        FCommitting = false;
        changed += FPaint->LastChange();
        ShowChanges(changed, 0);
        if (OnPictureChange)
            OnPictureChange(this);
    }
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
    QPainter p(this);
    for (const QRect &piece : event->region()) {
        const QRect r = piece & rect();
        if (r.isEmpty())
            continue;
        if (FPart.width() < r.width() || FPart.height() < r.height())
            FPart = QImage(std::max(FPart.width(), r.width()), std::max(FPart.height(), r.height()),
                           QImage::Format_RGB32);
        ShowPart(FPaint->CurrentPicture(), FShownRaster, r, FPart);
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
