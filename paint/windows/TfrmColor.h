#pragma once

#include "SpecialColors.h"
#include "TColor.h"

#include <QDialog>
#include <QImage>
#include <QString>
#include <functional>

class TECButton;
class TECImage;

// The modal, full-screen colour chooser: the colour under the pointer when a dwell on the
// palette completes is the answer. "Transparent" and "Cancel" give the two special values;
// its own Watch/Work pair lets the user look over the palette without picking.
class TfrmColor : public QDialog {
    Q_OBJECT
public:
    explicit TfrmColor(QWidget *parent = nullptr);
    ~TfrmColor() override;

    // Enables "Transparent" exactly when allowTransparent is true, shows the window modally
    // and returns the colour value chosen, ColorTransparent or ColorCancel.
    TColor Execute(bool allowTransparent);

    // The answer of the last showing; every way of closing the window sets it first.
    TColor ResultColor = ColorCancel;

    // Starts the help viewer; the help launch by default, replaceable so that nothing is
    // started where no viewer is wanted.
    std::function<void(const QString &topic)> HelpStarter;

    // The palette picture: 18 x 12 cells of the 216 web colours, on black lines.
    static QImage BuildPalette();

    static constexpr int PaletteWidth = 292;
    static constexpr int PaletteHeight = 196;

    TECButton *ECBTransparent;
    TECButton *ECBWatch;
    TECButton *ECBWork;
    TECButton *ECBHelp;
    TECButton *ECBCancel;
    TECImage *ECIColor;
    // The palette picture as designed; shown stretched in ECIColor.
    QImage imColor;

    void ColorStare(QObject *sender);
    void TransparentStare(QObject *sender);
    void CancelStare(QObject *sender);
    void ECBWatchStare(QObject *sender);
    void ECBWorkStare(QObject *sender);
    void ECBHelpStare(QObject *sender);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void FormCreate();
    void FormResize();
    // The palette at the size it is shown, kept only while the window is on the screen: a
    // full-screen picture is megabytes, and the chooser is closed most of the time.
    void ShowPalette();
    // Closes the window with ResultColor as its answer.
    void Finish(TColor color);
};

// The program's colour chooser, created at start and reused.
extern TfrmColor *frmColor;
