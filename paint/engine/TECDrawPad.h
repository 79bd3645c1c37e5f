#pragma once

#include "ICurStyleChange.h"
#include "TECImage.h"
#include "TFigureVertices.h"
#include "TPaint.h"
#include "TPaintInfo.h"
#include "TOptions.h"
#include "TPointSnap.h"

#include <QImage>
#include <QRegion>
#include <QTimer>
#include <memory>

class TPadLoupe;

// The surface the user paints on by dwelling: every pointer move draws the rubber band of the
// figure under construction, every dwell places a point, and a completed figure is drawn for
// good and reported through OnPictureChange. What the pad shows has the pad's size and is the
// current picture (1:1 at the top-left corner, white beyond it) with the raster marks on top;
// the marks never reach the picture itself.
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
    // How near a point must come to a point worth meeting to be put on it, in screen pixels
    // (the pad shows the picture 1:1); 0 snaps nothing. Written by the main window with the
    // SnapRadius setting.
    int SnapRadius = TOptions::DefaultSnapRadius;

    // The renderer with the document and its picture; kept for the pad's whole life.
    TPaint &Paint() { return *FPaint; }
    void SetOnPictureChange(TNotifyEvent event) { OnPictureChange = std::move(event); }
    // What the pad shows: the picture with the raster marks, the pad's size. Printing takes it;
    // it is composed for each call.
    QImage DisplayedImage() const;
    // What the pad shows inside area (picture, white beyond it, marks), as an image of that size:
    // what the loupe magnifies.
    QImage ShownPart(const QRect &area) const;

    // Going to watch mode (the eye) takes a rubber band that is on the picture off it.
    void ChangeCursorStyle(TECCursorStyle style) override;
    void EyeMouseMove(Qt::KeyboardModifiers shift, int x, int y) override;
    // Where a dwell now would place the point, in picture coordinates: the pixel the look
    // chooses in the loupe while it is inside it; else where the eye rested during the dwell
    // (the robust centre of the look's samples, the pointer itself without the gaze filter),
    // put onto a point worth meeting nearby for the tools that draw figures.
    // The rubber band's live point is this point, so the user sees a snap before it happens.
    QPoint PointHere() const;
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

    // The loupe beside the look while a point is counted; null until first needed.
    const TPadLoupe *Loupe() const { return FLoupe; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    // Paints each rectangle of the asked-for region, not its whole bounding box.
    void paintEvent(QPaintEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void PadResize();
    // The pointer's place as the look has it: the robust centre of the eye's rest, else the
    // last move's point.
    QPoint RestingPoint() const;
    // What a point placed now may snap to.
    TPointSnap Snapping() const;
    // Whether a point placed at `here` closes the poly figure under construction on its first
    // point.
    bool ClosesOnFirstPoint(QPoint here) const;
    // Places `here` as the next point of the figure under construction.
    void PlacePoint(QPoint here);
    // Draws the completed figure for good, remembering its corners for later snapping.
    void CommitFigure();
    // The raster the displayed image should carry now.
    int WantedRaster() const;
    // Repaints changed with the given raster (a change of raster adds the rows that carry old
    // or new marks).
    void ShowChanges(QRegion changed, int raster);
    // The rows that carry marks of the given raster: node rows and the rows below them.
    QRegion RasterRows(int raster) const;
    // Opens, moves or holds the loupe for a look at `look` while a point is counted on the pad
    // with a drawing tool, and closes it otherwise.
    void FollowLoupe(QPoint look);
    // Whether the look is still the one that placed the last point (for a plain pointer: still
    // within the precision of where it was).
    bool StillWherePlaced(QPoint look, bool gaze) const;
    // Brings the loupe up to date with where the detector sees the look now.
    void LoupeLookNow();
    // Closes the loupe; a look that was inside it waits to look afresh, as at a window that
    // went from under it, so that what lies beneath does not fire.
    void CloseLoupe();
    // Whether the dwell detector is counting a dwell on the pad now.
    bool CountingHere() const;

    std::unique_ptr<TPaint> FPaint;
    // The corners and ends of the figures drawn, by the history's states.
    TFigureVertices FVertices;
    // The raster the pad shows (0: none).
    int FShownRaster = 0;
    // Where a repaint composes the part it paints: as large as the largest part painted so far,
    // at most the pad's visible area.
    QImage FPart;
    // Set while a figure is committed: the renderer switches the tool itself, and the
    // displayed image is brought up to date afterwards.
    bool FCommitting = false;
    // A child that lies over the pad; made at the first point counted with the loupe on.
    TPadLoupe *FLoupe = nullptr;
    // Where and in which fixation the last point was placed.
    QPoint FPlacedAt{-1000000, -1000000};
    int FPlacedInLook = -1;
    // While the loupe is open: closes it once the dwell no longer counts here (the look went
    // to another control, or away for longer than a glance), which no move over the pad tells.
    QTimer FLoupeCheck;
};
