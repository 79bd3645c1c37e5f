#pragma once

#include "TBrush.h"
#include "TFigure.h"
#include "TNotXorPainter.h"
#include "TPaintDocument.h"
#include "TPaintInfo.h"
#include "TPen.h"
#include "TPreview.h"

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>
#include <array>
#include <memory>
#include <vector>
#include <functional>
#include <optional>

class TOptions;

// The renderer: draws the completed figures on the document's picture (TPaintDocument), which
// keeps the history of changes, the file name and the unsaved state, and the preview
// (TPreview) while a figure is placed; the facade the pad, the palette and the menu use.
//
// The preview is drawn into the current picture itself in NOT-XOR mode, so drawing it again
// removes it; only the text preview saves and restores the area under its letters. Completing
// a figure takes the preview off, then draws the figure between the document's BeginChange and
// EndChange, so the history keeps only what the figure did; undo and redo take the preview off
// first as well.
//
// UndoCount, UndoMemory, PicWidth, PicHeight, PaintFont, RubberScale and RubberScaleMode are
// read from the global Options each time they are needed (defaults when there is none). The
// picture sides are limited to 1..TPictureFile::MaxSide (8192).
//
// Pictures are QImage::Format_RGB32. Everything runs on the GUI thread.
class TPaint {
public:
    TPaint();
    ~TPaint();

    // PicWidth x PicHeight of the settings, each side brought into 1..TPictureFile::MaxSide; the
    // size of every new picture, and the size the main window gives the pad.
    static QSize PictureSize();
    // The same for the given settings (defaults when there are none).
    static QSize PictureSize(const TOptions *settings);
    // PicWidth x PicHeight as the settings ask, when a side is above the limit (the program says
    // so at start); an empty size otherwise.
    static QSize PictureSizeAboveLimit();

    // The document's picture: what the pad shows and SaveToFile writes.
    QImage &CurrentPicture() { return FDocument->Picture(); }
    const QImage &CurrentPicture() const { return FDocument->Picture(); }
    TPaintDocument &Document() { return *FDocument; }
    const TPaintDocument &Document() const { return *FDocument; }

    // Copies the brush and pen values (colour, style, width, mix mode) for the next Render.
    void SelectTools(const TBrush &Brush, const TPen &Pen);
    // Replaces the rubber band of the previous call by the one for Info. Does nothing before a
    // two-point or poly figure has its first point.
    void Preview(TPaintInfo &Info);
    // Draws a completed figure for good as one step of the history and selects the next tool
    // (the same one with Hold, else watch mode). Does nothing unless Info.Count == Info.Needed
    // and the tool is not ptWatch. A figure that changes no pixel is no step.
    TPaintInfo &Commit(TPaintInfo &Info);
    // Draws one figure from Info on the current picture with the selected brush and pen;
    // RubberBand selects the preview pass.
    void Render(TPaintInfo &Info, bool RubberBand);
    // A new white picture of PicWidth x PicHeight; no history, no file.
    void NewPicture();
    bool CanUndo() const;
    bool CanRedo() const;
    // Takes the last change back, or does the last undone one again; LastChange tells where.
    // A preview on the picture is taken off first: it belongs to the picture being left, and
    // the next Preview draws it afresh.
    void Undo();
    void Redo();

    // A picture kept through a crash: unsaved, with the file name it had; no history.
    void BringBack(QImage picture, const QString &fileName);
    // The document's Save with the picture as it is without a preview. Throws EPictureFile; on
    // failure the picture and its history stay as they were, and it counts as changed.
    void SaveToFile(const QString &FileName);
    // A JPEG is drawn 1:1 at the top-left corner of the current picture, which keeps its
    // size; a bitmap replaces it with its own size. A preview on the picture is dropped, the
    // history starts anew and the picture is the file's. Throws EPictureFile; on failure
    // everything stays as it was.
    void LoadFromFile(const QString &FileName);

    // True when the picture holds nothing a file lacks (new, freshly loaded or just saved, or
    // undone back to that).
    bool Unchanged() const { return !FDocument->Changed(); }
    int UndoSteps() const { return FDocument->History().UndoSteps(); }
    int RedoSteps() const { return FDocument->History().RedoSteps(); }
    // The state the preview now on the picture was drawn from; ptWatch when there is none.
    const TPaintInfo &LastPreview() const { return FPreview.Last(); }
    bool HasTextSave() const { return FPreview.HasTextSave(); }
    // Every pixel the preview now on the picture can have changed: thin strips along a rubber
    // band's outline, the saved text area. Empty when there is none.
    QRegion PreviewRegion() const;
    // Takes the preview off the picture (the tool went to watch mode, so no next preview will).
    void TakeOffPreview();
    // Where the last Commit, Undo or Redo changed the picture besides taking the preview off.
    // Empty for the pipettes.
    QRect LastChange() const { return FLastChange; }
    // Half the width and height of the preview text, truncated.
    QSize TextHalf() const { return FPreview.TextHalf(); }
    // Where the saved area lies on the picture: the text's box, whose top-left corner is the
    // point minus TextHalf, widened by the parts of letters that reach beyond it, so that
    // putting it back removes every preview pixel.
    QRect TextArea() const { return FPreview.TextArea(); }

    // Shows the plain note "Selected tool not yet implemented!" for an unknown tool. By default
    // a message box when widgets exist; tests and other hosts may replace it.
    std::function<void(const QString &)> ShowNote;

    // Eraser half-size for a pen width under the current settings.
    static int RubberHalfSize(int penWidth);
    // The rectangle a square is drawn in, from its two corner points.
    static QRect SquareRect(QPoint p0, QPoint p1);
    // The radius of a circle around p0 through p1, to the nearest integer.
    static int CircleRadius(QPoint p0, QPoint p1);

    // The checked NOT-XOR painter (tests).
    const TNotXorPainter &NotXorPainter() const { return FNotXor; }

private:
    // The figure of a drawing tool, or an empty one.
    static TFigure FigureOf(const TPaintInfo &Info, bool RubberBand);
    void DrawFigure(QImage &target, const TFigure &figure);
    void RenderText(QImage &target, const TPaintInfo &Info, bool RubberBand);
    // Where the final pass of Info can change the picture.
    QRect FinalReach(const TPaintInfo &Info, const QImage &target);
    // The text's box with the parts of letters that reach beyond it, centred on Info's point.
    QRect FinalTextArea(const TPaintInfo &Info, const QImage &target, QPoint *topLeft = nullptr) const;

    // Clips p to the band a banded change draws now, if any.
    void Clip(QPainter &p) const;

    std::unique_ptr<TPaintDocument> FDocument;
    // The band of rows a committed figure is drawn in now; invalid outside a commit.
    QRect FClip;
    // The current picture's cache key after this class last wrote to it. Anyone may write to
    // CurrentPicture() (or draw with Render) between calls; the key then differs, and the
    // history, which no longer fits the picture, starts anew from it. 0 until the first write:
    // the first picture is clean as it came.
    qint64 FCleanKey = 0;
    // Spans a public operation that writes to the current picture: notes writes made since the
    // last one on entry, and takes the picture as clean on exit.
    class TWriteGuard {
    public:
        explicit TWriteGuard(TPaint &paint);
        ~TWriteGuard();
        TWriteGuard(const TWriteGuard &) = delete;
        TWriteGuard &operator=(const TWriteGuard &) = delete;

    private:
        TPaint &FPaint;
    };
    QRect FLastChange;
    // The pixels the last fill changed.
    std::vector<std::uint64_t> FFillMask;
    TBrush FSelBrush;
    TPen FSelPen;
    TNotXorPainter FNotXor;
    TPreview FPreview{FNotXor};
};
