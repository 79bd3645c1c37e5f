#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <cstdint>

class QLabel;
class TECButton;

// Which answer buttons the message box shows. Any other value shows none.
enum TMsgButtons : std::uint8_t { mbsOK = 0, mbsOKCancel = 1, mbsYesNo = 2, mbsYesNoCancel = 3 };
// Which system icon the message box shows. Any other value shows none.
enum TMsgKind : std::uint8_t { mkInformation = 0, mkQuestion = 1, mkWarning = 2, mkError = 3 };
// The box's answer; the program's own numbers, not dialog result codes.
enum TMsgAnswer : std::uint8_t { maOK = 0, maCancel = 1, maYes = 2, maNo = 3 };

// The dwell message box: icon, word-wrapped message, up to three answer buttons and an
// optional help button. One instance per process, reused by every ShowMsg.
class TfrmMsg : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMsg(QWidget *owner = nullptr);

    QLabel *imIcon;
    QLabel *lblMessage;
    TECButton *ECButton1; // left
    TECButton *ECButton2; // middle
    TECButton *ECButton3; // right
    TECButton *ECBHelp;

    TMsgAnswer Answer1 = maOK;
    TMsgAnswer Answer2 = maOK;
    TMsgAnswer Answer3 = maOK;
    // The answer of the current showing; maCancel unless an answer button closed the box.
    TMsgAnswer Answer = maCancel;
    QString HelpTopic;

    // The window's title for a kind of message: what a title bar shows under a window manager.
    static QString TitleOf(TMsgKind kind);

    // Resets every part for a new message (title, topic, answer, text, buttons, icon).
    void Prepare(const QString &msg, TMsgButtons buttons, TMsgKind kind, const QString &helpTopic);
    // Shows the box modally and returns the answer.
    TMsgAnswer Run();

    void ECButton1Stare(QObject *sender);
    void ECButton2Stare(QObject *sender);
    void ECButton3Stare(QObject *sender);
    void ECBHelpStare(QObject *sender);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void SetIcon(TMsgKind kind);
};

// The process's message box, created by the first ShowMsg; null before that.
extern QPointer<TfrmMsg> frmMsg;

// Shows the message box modally and returns the answer. `owner` owns the box if this call
// creates it; an empty `helpTopic` hides the help button.
TMsgAnswer ShowMsg(QWidget *owner, const QString &msg, TMsgButtons buttons, TMsgKind kind,
                   const QString &helpTopic = QString());
