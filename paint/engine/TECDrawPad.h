#pragma once

#include "ICurStyleChange.h"
#include "TECImage.h"
#include "TPaint.h"
#include "TPaintInfo.h"

#include <QRegion>
#include <memory>

// The surface the user paints on by dwelling: every pointer move draws the rubber band of the
// figure under construction, every dwell places a point, and a completed figure is drawn for
// good and reported through OnPictureChange. The displayed image has the pad's size and is
// the current picture (1:1 at the top-left corner, white beyond it) with the raster marks on
// top; the marks never reach the picture itself.
//
// What the pad shows is composed when it is painted, only for the part being painted: there is
// no displayed image of the pad's whole size (a large picture would need a second copy of
// itself). Only where the picture or the marks changed (the old and the new rubber band, a
// completed figure) is repainted; the window always shows what a full redraw would give.
class TECDrawPad : public TECImage, public ICurStyleChange {
    Q_OBJECT
public:
    explicit TECDrawPad(QWidget *parent = nullptr);
    ~TECDrawPad() override;

    int LastX = 0;
    int LastY = 0;
    int DwellX = 0;
    int DwellY = 0;
    // Called after every completed figure, undo, redo, new or opened picture, with the pad as
    // sender.
    TNotifyEvent OnPictureChange;
    // Called whenever a point of the figure under construction is placed or taken back.
    TNotifyEvent OnPointsChange;
    TPaintInfo PaintInfo;
    // Distance of the raster marks in pixels; 0 or less shows none.
    int Raster = 15;

    // The renderer with the document and its picture; kept for the pad's whole life.
    TPaint &Paint() { return *FPaint; }
    void SetOnPictureChange(TNotifyEvent event) { OnPictureChange = std::move(event); }
    // What the pad shows: the picture with the raster marks, the pad's size. Printing takes it;
    // it is composed for each call.
    QImage DisplayedImage() const;

    // Going to watch mode (the eye) takes a rubber band that is on the picture off it.
    void ChangeCursorStyle(TECCursorStyle style) override;
    void EyeMouseMove(Qt::KeyboardModifiers shift, int x, int y) override;
    void Stare(QObject *sender) override;
    // Shows the current picture as it is, without raster marks, e.g. after open or a new
    // picture.
    void ShowCurrentPicture();
    // Undo and Redo through the renderer: only the changed part is shown afresh, and
    // OnPictureChange follows.
    void Undo();
    void Redo();
    // Shows what the renderer's last change did (LastChange) and tells OnPictureChange.
    void ShowChange();
    // Whether the figure under construction has a point that TakeBackPoint can take back: a
    // polygon or polyline with at least one placed point.
    bool CanTakeBackPoint() const;
    // Takes the last placed point of a polygon or polyline back; its rubber band follows the
    // points left.
    void TakeBackPoint();

protected:
    void resizeEvent(QResizeEvent *event) override;
    // Paints each rectangle of the asked-for region, not its whole bounding box.
    void paintEvent(QPaintEvent *event) override;

private:
    void PadResize();
    // The raster the displayed image should carry now.
    int WantedRaster() const;
    // Repaints changed with the given raster (a change of raster adds the rows that carry old
    // or new marks).
    void ShowChanges(QRegion changed, int raster);
    // The rows that carry marks of the given raster: node rows and the rows below them.
    QRegion RasterRows(int raster) const;

    std::unique_ptr<TPaint> FPaint;
    // The raster the pad shows (0: none).
    int FShownRaster = 0;
    // Where a repaint composes the part it paints: as large as the largest part painted so far,
    // at most the pad's visible area.
    QImage FPart;
    // Set while a figure is committed: the renderer switches the tool itself, and the
    // displayed image is brought up to date afterwards.
    bool FCommitting = false;
};
