#pragma once

#include "DialogHooks.h"

#include <QDialog>
#include <QSize>
#include <QFont>
#include <QList>
#include <QPair>
#include <QRect>
#include <QString>
#include <array>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class TECButton;

// The options window: dwell and warning time, the language, undo count, print zoom, raster
// width, the font for drawn text, and the default folder and file name. Numbers change by dwelling on down
// and up buttons, texts through the on-screen keyboard or the folder browser; OK checks them,
// stores them in the settings and writes the settings file.
class TfrmOptions : public QDialog {
    Q_OBJECT
public:
    static constexpr int DesignWidth = 730;
    static constexpr int DesignHeight = 689;
    static const std::array<const char *, 5> FontNames;
    // What OK says when the settings file `file` cannot take the values, and why (in the
    // language in force).
    static QString SettingsNotWritten(const QString &file, const QString &reason);
    // What OK says when another language was chosen.
    static QString LanguageAtNextStart();
    // How many steps the undo memory holds for a picture of that size, at the least.
    static QString UndoMemoryText(int megabytes, QSize picture);

    explicit TfrmOptions(QWidget *parent = nullptr);

    // Shows the window modally, filled from the settings.
    void Execute();
    // Fills the fields from the settings, as each showing does.
    void FormShow();
    // The checks of OK over the fields as they stand: empty text when all pass, else the
    // message of the first failure. `values` gets total, warning, undo, print factor, raster.
    QString CheckFields(std::array<int, 5> &values) const;
    // The face a font button is captioned in: the font of that name as this system provides it.
    static QFont CaptionFont(const QString &name);
    // The window's height on a screen of the given height (never taller than the screen).
    static int HeightFor(int screenHeight);
    // Centres the window on that screen, as low as it needs to be, and lays the rows out.
    void FitTo(const QRect &screen);

    QGroupBox *grpControl;
    QGroupBox *grpPainting;
    QGroupBox *grpStoring;
    QLabel *Label1;
    QLineEdit *txtFixtime;
    TECButton *ECBFixDown;
    TECButton *ECBFixUp;
    QLabel *Label2;
    QLineEdit *txt2ndPhase;
    TECButton *ECB2ndDown;
    TECButton *ECB2ndUp;
    QLabel *Label3;
    QLineEdit *txtUndoCount;
    TECButton *ECBUndoDown;
    TECButton *ECBUndoUp;
    QLabel *Label4;
    QLineEdit *txtPrintFactor;
    TECButton *ECBPrintZoomDown;
    TECButton *ECBPrintZoomUp;
    QLabel *Label9;
    // Beside the undo count: how many steps the undo memory holds for this picture.
    QLabel *lblUndoMemory;
    QLineEdit *txtRaster;
    TECButton *ECBRasterDown;
    TECButton *ECBRasterUp;
    QLabel *Label5;
    std::array<TECButton *, 5> ECBFont{}; // ECBFont1 .. ECBFont5
    QLabel *Label7;
    QLineEdit *txtPath;
    TECButton *ECBPathKey;
    TECButton *ECBPathDlg;
    QLabel *Label8;
    QLineEdit *txtFilename;
    TECButton *ECBFileKey;
    TECButton *ECBOK;
    TECButton *ECBCancel;
    TECButton *ECBWatch;
    TECButton *ECBWork;
    TECButton *ECBHelp;
    // The language of the texts, each named in its own language; it changes at the next start.
    TECButton *ECBEnglish;
    TECButton *ECBDeutsch;
    // The look check, and whether its offset is taken out of the looks (down: it is).
    TECButton *ECBLookCheck;
    TECButton *ECBLookOffset;

    TAskProc AskUser;
    // The user chose to start the program again now, for a new language; the caller restarts.
    bool RestartWanted = false;
    TTypeProc TypeText;
    // The folder browser from a start folder; returns the chosen folder or empty text.
    std::function<QString(const QString &startFolder)> ChooseFolder;
    THelpProc HelpStarter;
    // Runs the look check; it stores what the user chose to use itself.
    std::function<void()> RunLookCheck;

    void ECBLookCheckStare(QObject *sender);
    void ECBLookOffsetStare(QObject *sender);
    void ECBOKStare(QObject *sender);
    void ECBCancelStare(QObject *sender);
    void ECBWatchStare(QObject *sender);
    void ECBWorkStare(QObject *sender);
    void ECBHelpStare(QObject *sender);
    void ECBPathKeyStare(QObject *sender);
    void ECBPathDlgStare(QObject *sender);
    void ECBFileKeyStare(QObject *sender);
    void ECBFontStare(int index);
    void ECBLanguageStare(TECButton *button);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Adds `step` to the whole number in `field`; a field without one is left as it is.
    static void Step(QLineEdit *field, int step);
    void LayOut(double scaleY);
    // Shows whether the offset is used, from `on` and the offset the settings hold.
    void ShowLookOffset(bool on);

    QList<QPair<QWidget *, QRect>> FDesign;
    // The language shown as chosen when the window was filled: a setting is written only when
    // the user picks another, so "follow the desktop" stays as long as nobody chooses.
    QString FLanguageShown;
    // Whether the offset is to be used, as shown (a click on the button would toggle its own
    // state: this one changes only by a dwell).
    bool FLookOffsetOn = false;
};

extern TfrmOptions *frmOptions;
