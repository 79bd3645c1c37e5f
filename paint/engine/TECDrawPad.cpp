#include "TECDrawPad.h"

#include "PadDisplay.h"
#include "TOptions.h"

#include <QResizeEvent>
#include <cstdlib>

TECDrawPad::TECDrawPad(QWidget *parent)
    : TECImage(parent), PaintInfo(this), FPaint(std::make_unique<TPaint>())
{
    SetCursorStyle(ecsEye);
    ShowCurrentPicture();
}

TECDrawPad::~TECDrawPad() = default;

void TECDrawPad::ChangeCursorStyle(TECCursorStyle style)
{
    SetCursorStyle(style);
}

void TECDrawPad::ShowCurrentPicture()
{
    // A loaded bitmap brings its own size.
    if (Picture().size() != FPaint->CurrentPicture().size())
        Picture() = QImage();
    ShowPicture(FPaint->CurrentPicture(), Picture());
    FShownRaster = 0;
    update();
}

void TECDrawPad::DrawRaster()
{
    const int raster = PaintInfo.Tool != ptWatch && Raster > 0 ? Raster : 0;
    ::DrawRaster(Picture(), raster);
    if (raster != FShownRaster) {
        FShownRaster = raster;
        update();
    }
}

void TECDrawPad::EyeMouseMove(Qt::KeyboardModifiers shift, int x, int y)
{
    TECImage::EyeMouseMove(shift, x, y);
    LastX = x;
    LastY = y;
    // The live point follows the pointer; in watch mode nothing draws it.
    PaintInfo.Points[PaintInfo.Count] = QPoint(x, y);
    const QRect before = FPaint->PreviewArea();
    FPaint->Preview(PaintInfo);
    ShowPicture(FPaint->CurrentPicture(), Picture());
    // Only the old and the new rubber band reach the screen; a changed raster repaints all.
    update(before | FPaint->PreviewArea());
    DrawRaster();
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
        FPaint->Commit(PaintInfo);
        ShowCurrentPicture();
        if (OnPictureChange)
            OnPictureChange(this);
    }
}

void TECDrawPad::resizeEvent(QResizeEvent *event)
{
    TECImage::resizeEvent(event);
    if (event->size() != event->oldSize())
        PadResize();
}

void TECDrawPad::PadResize()
{
    // A new size starts a new white picture; the paint state stays as it is.
    FPaint = std::make_unique<TPaint>();
    ShowCurrentPicture();
}
