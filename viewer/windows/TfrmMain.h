#pragma once

#include "THelpFile.h"
#include "THelpText.h"

#include <QStringList>
#include <QTimer>
#include <QWidget>

class QFrame;
class QLabel;
class TECButton;
class THelpPrinter;
class TfmHelpNavigator;
class TfmHelpView;

// The viewer's main window: Close and Print, the three mode buttons and the navigator in a left
// column, and the text view filling the rest of the screen. Loads the help content file named by
// the first argument while it is created and opens the topic named by the second.
class TfrmMain : public QWidget {
    Q_OBJECT
public:
    // The left column's width as designed; on wide screens it grows with the window, so that
    // long titles and questions keep their words.
    static constexpr int ColumnWidth = 361;
    static int ColumnWidthFor(int windowWidth);
    static constexpr int ButtonBarHeight = 73;
    static constexpr int ModeBarHeight = 64;

    // `arguments` without the program's own name.
    explicit TfrmMain(const QStringList &arguments, QWidget *parent = nullptr);
    ~TfrmMain() override;

    THelpText *Content = nullptr;
    TIndex *Index = nullptr;
    THelpText *Questions = nullptr;
    QString WelcomeFolder; // the program's folder, where welcome.rtf lies
    QByteArray WelcomePage; // its welcome page in the user's language
    QByteArray WelcomeTitle; // its title in the language in force: the text holds a view of it
    // Never part of a section: the page shown without a topic.
    THelpText WelcomeText;

    void HelpViewNavigateTo(THelpText *Text);
    void ECBCloseStare(QObject *sender);
    void ECBPrintStare(QObject *sender);
    void ECBContentStare(QObject *sender);
    void ECBIndexStare(QObject *sender);
    void ECBFAQStare(QObject *sender);
    // Shows what a command did (the printer a page went to) in a strip across the top of the
    // page, where nothing can be dwelt on: it needs no answer and goes by itself. Text wider
    // than the strip is cut at its end with an ellipsis.
    void ShowNotice(const QString &text);

    QFrame *panButtons;
    TECButton *ECBClose;
    TECButton *ECBPrint;
    QFrame *panModes;
    TECButton *ECBContent;
    TECButton *ECBIndex;
    TECButton *ECBFAQ;
    TfmHelpNavigator *HelpNavigator;
    TfmHelpView *HelpView;
    THelpPrinter *Printer;
    QLabel *lblNotice;
    // How long a notice stays over the page, in ms.
    int NoticeTime = 10000;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void FormCreate(const QStringList &arguments);
    void FormResize();
    void PrintFinished(const QString &error, const QString &printer);
    void PlaceNotice();

    THelpFile FHelpFile;
    QString FNotice;
    QTimer FNoticeTimer;
    bool FShown = false;
};
