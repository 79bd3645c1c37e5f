#pragma once

#include "ICurStyleChange.h"
#include "TECImage.h"
#include "TPaint.h"
#include "TPaintInfo.h"

#include <memory>

// The surface the user paints on by dwelling: every pointer move draws the rubber band of the
// figure under construction, every dwell places a point, and a completed figure is drawn for
// good and reported through OnPictureChange. The displayed image is the current picture with
// the raster marks on top; the marks never reach the picture itself.
class TECDrawPad : public TECImage, public ICurStyleChange {
    Q_OBJECT
public:
    explicit TECDrawPad(QWidget *parent = nullptr);
    ~TECDrawPad() override;

    int LastX = 0;
    int LastY = 0;
    int DwellX = 0;
    int DwellY = 0;
    // Called after every completed figure with the pad as sender.
    TNotifyEvent OnPictureChange;
    TPaintInfo PaintInfo;
    // Distance of the raster marks in pixels; 0 or less shows none.
    int Raster = 15;

    // The renderer with the picture; replaced whenever the pad's size changes.
    TPaint &Paint() { return *FPaint; }
    void SetOnPictureChange(TNotifyEvent event) { OnPictureChange = std::move(event); }

    void ChangeCursorStyle(TECCursorStyle style) override;
    void EyeMouseMove(Qt::KeyboardModifiers shift, int x, int y) override;
    void Stare(QObject *sender) override;
    // Shows the current picture as it is, e.g. after undo, open or a new picture.
    void ShowCurrentPicture();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void PadResize();
    void DrawRaster();

    std::unique_ptr<TPaint> FPaint;
    // The raster as the shown image has it (0: none), so a move repaints only what changed.
    int FShownRaster = 0;
};
