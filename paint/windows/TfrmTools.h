#pragma once

#include "TColor.h"
#include "TPaintTool.h"
#include "TfrmNumber.h"

#include <QDialog>
#include <QImage>
#include <QRect>
#include <QString>
#include <array>
#include <functional>

class TECButton;
class TECCenteredImage;
class TECDrawPad;
class TECImage;

// The modal tools palette down the left edge of the screen: the drawing tools, the text with
// its size, the line width and the edge and fill colours. Every finished choice writes into
// the pad's paint state and closes the palette.
class TfrmTools : public QDialog {
    Q_OBJECT
public:
    static constexpr int RowCount = 9;
    static constexpr int DesignWidth = 233;
    static constexpr int DesignHeight = 735;
    static constexpr int LeftColumn = 24;
    static constexpr int RightColumn = 128;
    static constexpr int ButtonSize = 81;

    explicit TfrmTools(QWidget *parent = nullptr);
    ~TfrmTools() override;

    // Shows the palette modally for `Pad`'s paint state; returns when it closes.
    void Execute(TECDrawPad *Pad);

    // The tops of the nine rows for a palette `height` pixels high.
    static std::array<int, RowCount> RowTops(int height);
    // The place of the control in `row` (1 .. 9) and `column` (0 left, 1 right) for a palette
    // `height` pixels high, in palette coordinates (screen coordinates: the palette lies at the
    // top-left corner of the screen). Row 7 holds one image across both columns.
    static QRect ControlRect(int height, int row, int column);

    // Preview drawings for the number chooser, all on white.
    static void DrawLineWidth(int Value, QImage &Bitmap);
    static void PreviewLineWidth(int Value, QImage &Bitmap);
    static void PreviewFontSize(int Value, QImage &Bitmap);

    // Points per text-size step; a factor below 1 from a hand-edited file never reaches the
    // division of the text flow.
    static int FontFactor();
    // Where the text size chooser starts for a text tool of `fontSize` points (0: none chosen
    // yet) with `factor` points per step.
    static int TextSizeStart(int fontSize, int factor);

    // Places the palette, draws the swatches and the line width, and sets the button of the
    // current tool down.
    void FormShow();

    TECDrawPad *DrawPad = nullptr;

    // The choosers the flows ask; by default the on-screen keyboard, the number chooser and the
    // colour chooser of the program.
    std::function<QString(QWidget *owner)> KeyboardExecute;
    std::function<int(int min, int max, int start, TPreviewProc preview, const QString &message,
                      const QString &topic)>
        NumberExecute;
    std::function<TColor(bool allowTransparent)> ColorExecute;
    std::function<void(const QString &topic)> HelpStarter;

    TECButton *ECBWatch;
    TECButton *ECBHelp;
    TECButton *ECBCircle;
    TECButton *ECBEllipse;
    TECButton *ECBLine;
    TECButton *ECBPolyLine;
    TECButton *ECBSquare;
    TECButton *ECBRect;
    TECButton *ECBText;
    TECButton *ECBPolygon;
    TECButton *ECBRubber;
    TECButton *ECBFill;
    TECCenteredImage *ECIPenSize;
    TECButton *ECBForeColorTool;
    TECButton *ECBBackColorTool;
    TECImage *ECIFrontColor;
    TECImage *ECIBackColor;

    // The tool button that stands for `tool` (ECBWatch for ptWatch and unknown values).
    TECButton *ToolButton(TPaintTool tool) const;

    void ECBWatchStare(QObject *sender);
    void ECBHelpStare(QObject *sender);
    void ECBCircleStare(QObject *sender);
    void ECBEllipseStare(QObject *sender);
    void ECBLineStare(QObject *sender);
    void ECBPolyLineStare(QObject *sender);
    void ECBSquareStare(QObject *sender);
    void ECBRectStare(QObject *sender);
    void ECBTextStare(QObject *sender);
    void ECBPolygonStare(QObject *sender);
    void ECBRubberStare(QObject *sender);
    void ECBFillStare(QObject *sender);
    void ECIPenSizeStare(QObject *sender);
    void ECBForeColorToolStare(QObject *sender);
    void ECBBackColorToolStare(QObject *sender);
    void ECIFrontColorStare(QObject *sender);
    void ECIBackColorStare(QObject *sender);

    // At the top-left corner of `screen`, as high as it, as wide as designed.
    void FitTo(const QRect &screen);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void FormResize();
    void ChooseTool(TPaintTool tool);
    // A chooser has closed and the palette stays open: without a window manager the focus
    // would fall back to the desktop, where no dwell can fire.
    void StayOpen();
    static void DrawSwatch(TECImage *image, TColor color);

    struct TToolButton {
        TECButton *button;
        TPaintTool tool;
    };
    std::array<TToolButton, 13> FToolButtons{};
};

// The program's tools palette, created at start and reused.
extern TfrmTools *frmTools;
