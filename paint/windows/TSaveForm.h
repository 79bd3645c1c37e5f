#pragma once

#include "DialogHooks.h"
#include "TCentredDialog.h"

#include <QString>

class QLabel;
class QLineEdit;
class QFrame;
class TECButton;

// The save dialog: a file name and a folder, each filled with the on-screen keyboard (the
// folder also through the folder browser), and the file type shown as the extension.
class TSaveForm : public TCentredDialog {
    Q_OBJECT
public:
    static constexpr int DesignWidth = 640;
    static constexpr int DesignHeight = 360;

    explicit TSaveForm(QWidget *parent = nullptr);

    // Shows the dialog with `proposal` split into folder and name; returns the full file name
    // accepted by OK, or empty text when the dialog was left otherwise.
    QString Execute(const QString &proposal);
    // Shows the dialog again as its last OK left it: the name, the folder and the file type
    // the user chose (after the user declined to overwrite that file). Returns as Execute.
    QString Reopen();
    // What Execute puts into the two fields for a proposal, before the dialog shows.
    void Propose(const QString &proposal);

    QString ResultFileName;

    QLabel *Label1;
    QLineEdit *Edit1;
    QLabel *Label4;
    TECButton *ECButton1;
    QLabel *Label2;
    QLineEdit *Edit2;
    TECButton *ECButton2;
    TECButton *ECButton3;
    TECButton *ECButton4;
    TECButton *ECBHelp;
    TECButton *ECButton7; // Watch
    TECButton *ECButton8; // Work
    TECButton *ECButton5; // Cancel
    TECButton *ECButton6; // OK
    QFrame *Panel1;
    TECButton *ECButton9;
    TECButton *ECButton10;
    TECButton *ECButton11;
    TECButton *ECButton12;

    TTypeProc TypeText;
    // The folder browser started from `path` as it is; returns the chosen folder or empty text.
    std::function<QString(const QString &path)> ChoosePath;
    TNoteProc ShowNote;
    THelpProc HelpStarter;

    void FormActivate() override;
    void EditChange();
    void ECButton1Stare(QObject *sender);
    void ECButton2Stare(QObject *sender);
    void ECButton3Stare(QObject *sender);
    void ECButton4Stare(QObject *sender);
    void ECButton5Stare(QObject *sender);
    void ECButton6Stare(QObject *sender);
    void ECButton7Stare(QObject *sender);
    void ECButton8Stare(QObject *sender);
    void ECButton9Stare(QObject *sender);
    void ECButton10Stare(QObject *sender);
    void ECBHelpStare(QObject *sender);

private:
    QString Run();

    // The file type survives the activation of a reopened dialog, until a keyboard or the
    // folder browser is used.
    bool FKeepType = false;
};

extern TSaveForm *SaveForm;
