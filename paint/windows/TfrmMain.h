#pragma once

#include "TColor.h"

#include <QFrame>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class TECButton;
class TECCenteredImage;
class TECDrawPad;
class TKeptCopy;
class QDateTime;

// The paint program's main window: borderless and covering the screen, with the drawing pad
// in the middle, the menu strip along the top, the tools strip down the left side and the
// status bar along the bottom (Hold, the two colour swatches, the status line and help).
class TfrmMain : public QWidget {
    Q_OBJECT
public:
    // The side of a square of the checkerboard a transparent fill swatch shows, and its two
    // colours.
    static constexpr int CheckerSize = 4;
    static constexpr QRgb CheckerLight = 0xFFFFFFFFu;
    static constexpr QRgb CheckerDark = 0xFFA0A0A0u;

    // Where every control lies for a window of a given size, in window coordinates (which are
    // screen coordinates, since the window covers the screen).
    struct TLayout {
        QRect panMenu, panTools, panBottom;
        QRect ECBWatch, ECIMenu;
        QRect ECITools;
        QRect ECDrawPad;
        QRect ECBHold, Label1, imForecolor, Label2, imBackcolor, lblStatus, ECBTakeBack, ECBHelp;
        // Where the picture does not fit between the strips: the arrows that move it, at the
        // two ends of a bar along the right edge (up, down) and one along the bottom (left,
        // right). Empty where the picture fits that way.
        QRect ECBScrollUp, ECBScrollDown, ECBScrollLeft, ECBScrollRight;
        // The part of the window where the pad can be dwelled on.
        QRect PadView;
        // How far the picture can be moved left and up; (0, 0) where it fits.
        QPoint MaxPadOffset;
    };

    static constexpr int StripSize = 57;
    // The pad starts right of the tools strip and below the menu strip: its first column and
    // row can be seen.
    static constexpr int PadLeft = 57;
    static constexpr int PadTop = 57;
    static constexpr int TakeBackWidth = 180;
    static constexpr int ScrollBarSize = 57;

    explicit TfrmMain(QWidget *parent = nullptr);
    ~TfrmMain() override;

    // The layout for a window of `window` pixels and a picture of `picture` pixels, moved left
    // and up by `padOffset` pixels (kept within the picture).
    static TLayout ComputeLayout(QSize window, QSize picture, QPoint padOffset = {});
    // The picture size of the settings (PicWidth x PicHeight).
    static QSize PictureSize();

    // Brings the status line, the swatches and the Watch button into line with the paint
    // state. The pad calls it after every completed figure, with itself as sender.
    void RefreshStatus(QObject *sender = nullptr);
    // Shows what a command did (a file saved, a printer used) in the status line, where the
    // user can read it without answering anything; the next RefreshStatus replaces it. Text
    // wider than the line is cut at its end with an ellipsis.
    void ShowNotice(const QString &text);
    // The notice on show; empty while the status line shows the paint state.
    const QString &Notice() const { return FNotice; }
    // From now on the picture is kept in keep; a copy that a program left there without saving
    // or discarding it comes back first, unsaved, and the status line says so. True when a
    // picture came back.
    bool KeepCopyIn(std::shared_ptr<TKeptCopy> keep);
    static QString BroughtBackNotice(const QDateTime &time);
    // Shows the take-back button while the figure under construction has a point to take back.
    void RefreshTakeBack();
    // Offers the look check in the bottom strip, where the take-back button goes: a button the
    // user may dwell on or pass by, which nothing else waits for. It goes when dwelled on and
    // when the take-back button needs its place.
    void OfferLookCheck();
    // Hands the pad the settings it draws with: the raster and the snap radius.
    void ApplyPadSettings();

    void ECIMenuStare(QObject *sender);
    void ECIToolsStare(QObject *sender);
    void ECBWatchStare(QObject *sender);
    void ECBHoldStare(QObject *sender);
    void ECBHelpStare(QObject *sender);
    void ECBTakeBackStare(QObject *sender);
    void ECBLookCheckStare(QObject *sender);
    void ECBScrollUpStare(QObject *sender);
    void ECBScrollDownStare(QObject *sender);
    void ECBScrollLeftStare(QObject *sender);
    void ECBScrollRightStare(QObject *sender);

    // How far the picture is moved left and up to bring its right and bottom parts into view.
    QPoint PadOffset() const { return FPadOffset; }

    // Where the document menu opens: the menu's Execute with the pad goes here. Until the menu
    // window exists nothing is assigned and a dwell on the menu strip opens nothing.
    std::function<void(TECDrawPad *pad)> OpenDocumentMenu;
    // Starts the help viewer; the help launch by default, replaceable so that nothing is
    // started where no viewer is wanted.
    std::function<void(const QString &topic)> HelpStarter;
    // Runs once, when the window's first picture has been sent to the screen: what is made then
    // (the windows shown later) does not keep the user waiting for it.
    std::function<void()> AfterFirstPicture;
    // Runs the look check.
    std::function<void()> RunLookCheck;

    QFrame *panMenu;
    TECCenteredImage *ECIMenu;
    TECButton *ECBWatch;
    TECButton *ECBSketch;
    QFrame *panTools;
    TECCenteredImage *ECITools;
    TECDrawPad *ECDrawPad;
    QFrame *panBottom;
    TECButton *ECBHold;
    TECButton *ECBNotHold;
    QLabel *Label1;
    QLabel *imForecolor;
    QLabel *Label2;
    QLabel *imBackcolor;
    QLabel *lblStatus;
    TECButton *ECBTakeBack;
    TECButton *ECBLookCheck;
    TECButton *ECBHelp;
    TECButton *ECBScrollUp;
    TECButton *ECBScrollDown;
    TECButton *ECBScrollLeft;
    TECButton *ECBScrollRight;
    QFrame *panCorner;

    // The pictures the two swatches show now.
    const QImage &ForecolorPicture() const { return FForecolor; }
    const QImage &BackcolorPicture() const { return FBackcolor; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FormResize();
    // Whether the captions are fitted now. A window not shown yet has the design's size, not
    // the screen's, and every size of letters tried on the way down costs a font of its own:
    // they are fitted when the window is shown.
    bool FitsCaptionsNow() const;
    // Draws a swatch as the image control's canvas would: filled with `color` inside a
    // one-pixel black frame; a transparent one with a checkerboard of white and grey.
    static void DrawSwatch(QImage &picture, QLabel *target, TColor color, bool transparent = false);
    void ShowNoticeText();
    // Moves the picture by `dx`, `dy` pixels within what the window allows.
    void ScrollPad(int dx, int dy);

    QPoint FPadOffset;

    QString FNotice;
    QImage FForecolor;
    QImage FBackcolor;
};

// The program's main window, the first window created.
extern TfrmMain *frmMain;
