/*
 * Builds the viewer's window, loads the help content and passes texts between the navigator in the
 * left column and the page view on the right. A text picked in the navigator goes to the view, and
 * a page change made in the view comes back so that the navigator can follow. The constructor
 * creates the controls first and calls FormCreate last, because that connects them and shows the
 * first page. Sizes are worked out on the first showing and on every resize. Printing reports its
 * end later through a signal, which leads to an error box or a passing notice.
 */
#include "TfrmMain.h"

#include "StartHelp.h"
#include "TECButton.h"
#include "THelpPrinter.h"
#include "TOptions.h"
#include "TfmHelpNavigator.h"
#include "TfmHelpView.h"
#include "TfrmMsg.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QResizeEvent>
#include <QTextEdit>

namespace {

// Makes a button for the left column, owned by its parent; the caller adds OnStare and, where
// wanted, the group. The font size is in pixels because FormResize gives these buttons a fixed
// height of 48 pixels.
TECButton *ColumnButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *button = new TECButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->CursorStyle = ecsHand;
    button->WatchButton = false;
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(19);
    button->setFont(font);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

} // namespace

TfrmMain::TfrmMain(const QStringList &arguments, QWidget *parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Dwellguide"));

    panButtons = new QFrame(this);
    panButtons->setAutoFillBackground(true);
    QPalette workspace = panButtons->palette();
    workspace.setColor(QPalette::Window, workspace.color(QPalette::Dark));
    panButtons->setPalette(workspace);
    auto *buttonBack = new QFrame(panButtons);
    buttonBack->setAutoFillBackground(true);
    buttonBack->setGeometry(0, 0, ColumnWidth, ButtonBarHeight - 8);
    ECBClose = ColumnButton(panButtons, QStringLiteral("ECBClose"), tr("Close"));
    ECBClose->OnStare = [this](QObject *s) { ECBCloseStare(s); };
    ECBPrint = ColumnButton(panButtons, QStringLiteral("ECBPrint"), tr("Print"));
    ECBPrint->OnStare = [this](QObject *s) { ECBPrintStare(s); };

    panModes = new QFrame(this);
    ECBContent = ColumnButton(panModes, QStringLiteral("ECBContent"), tr("Content"));
    ECBIndex = ColumnButton(panModes, QStringLiteral("ECBIndex"), tr("Index"));
    ECBFAQ = ColumnButton(panModes, QStringLiteral("ECBFAQ"), tr("FAQ"));
    for (TECButton *b : {ECBContent, ECBIndex, ECBFAQ})
        b->SetGroupIndex(1);
    // The window opens in content mode, matching the list that showEvent hands to the navigator.
    // The handlers are assigned after this, since they use HelpNavigator, which is not yet created
    // here.
    ECBContent->SetDown(true);
    ECBContent->OnStare = [this](QObject *s) { ECBContentStare(s); };
    ECBIndex->OnStare = [this](QObject *s) { ECBIndexStare(s); };
    ECBFAQ->OnStare = [this](QObject *s) { ECBFAQStare(s); };

    HelpNavigator = new TfmHelpNavigator(this);
    HelpNavigator->setObjectName(QStringLiteral("HelpNavigator"));
    HelpView = new TfmHelpView(this);
    HelpView->setObjectName(QStringLiteral("HelpView"));
    Printer = new THelpPrinter(this);
    connect(Printer, &THelpPrinter::Finished, this, &TfrmMain::PrintFinished);

    // Over the page, which has no dwell controls: a look at the notice fires nothing.
    lblNotice = new QLabel(this);
    lblNotice->setObjectName(QStringLiteral("lblNotice"));
    lblNotice->setTextFormat(Qt::PlainText);
    lblNotice->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblNotice->setFocusPolicy(Qt::NoFocus);
    lblNotice->setFrameShape(QFrame::Box);
    lblNotice->setMargin(6);
    lblNotice->setAutoFillBackground(true);
    QPalette note = lblNotice->palette();
    note.setColor(QPalette::Window, QColor(253, 252, 155));
    note.setColor(QPalette::WindowText, Qt::black);
    lblNotice->setPalette(note);
    QFont noteFont(QStringLiteral("MS Sans Serif"));
    noteFont.setPixelSize(19);
    noteFont.setBold(true);
    lblNotice->setFont(noteFont);
    lblNotice->hide();
    // One timer serves every notice and fires once per start, so ShowNotice has to start it anew
    // each time.
    FNoticeTimer.setSingleShot(true);
    connect(&FNoticeTimer, &QTimer::timeout, lblNotice, &QWidget::hide);

    FormCreate(arguments);
}

TfrmMain::~TfrmMain() = default;

// Connects the two panes, prepares the welcome text, loads the content file if one is named, and
// shows the first page. Without arguments Content, Index and Questions stay null and the navigator
// is hidden.
void TfrmMain::FormCreate(const QStringList &arguments)
{
    // Both callbacks are set before the first SetHelpText below, so the panes are connected by the
    // time a page is shown.
    HelpNavigator->OnShowText = [this](THelpText *t) { HelpView->SetHelpText(t); };
    HelpView->OnNavigateTo = [this](THelpText *t) { HelpViewNavigateTo(t); };

    WelcomeFolder = ProgramFolder();
    WelcomePage = WelcomePageFile(WelcomeFolder).toLatin1();
    // The title goes with the page: the title path above it speaks the page's language.
    WelcomeTitle = WelcomePage == "welcome.rtf" ? QByteArray("Welcome to Dwellguide")
                                                : HelpTextToBytes(tr("Welcome to Dwellguide"));
    // The text receives the address of WelcomeFolder, so the folder, page and title are filled
    // first and have to live as long as the text does. As members declared before WelcomeText,
    // they are destroyed after it.
    WelcomeText = THelpText({}, WelcomeTitle, &WelcomeFolder, WelcomePage);
    THelpText *shown = &WelcomeText;

    if (arguments.isEmpty()) {
        HelpNavigator->hide();
    } else {
        // Page files lie in the content file's folder, relative to the current folder when the
        // argument is relative ("help/englisch.txt" gives "help").
        const QString folder = QFileInfo(arguments[0]).path();
        FHelpFile = LoadHelpFile(arguments[0], folder);
        // These three are copies of the pointers in FHelpFile; loading another file into it would
        // mean setting them, and the navigator's index, again.
        Content = FHelpFile.Content;
        Index = FHelpFile.Index;
        Questions = FHelpFile.Questions;
        HelpNavigator->SetIndex(Index);
        // A topic that names no text opens the welcome page, as no topic does.
        if (arguments.size() == 2) {
            if (THelpText *topic = FindHelpText(arguments[1], Content))
                shown = topic;
        }
    }
    HelpView->SetHelpText(shown);
}

// Only the first showing fills the navigator. A later one, as after minimising, keeps the list the
// user has reached.
void TfrmMain::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!FShown) {
        FShown = true;
        // The layout comes before the list, so the navigator has its real width and height when it
        // receives the texts.
        FormResize();
        HelpNavigator->ShowTexts(Content);
    }
}

void TfrmMain::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    FormResize();
    // A hidden notice is placed when it is shown: measuring its text costs a font of its own.
    if (!lblNotice->isHidden())
        PlaceNotice();
}

int TfrmMain::ColumnWidthFor(int windowWidth)
{
    // A window 1920 pixels wide gets a column of 480. At 1280 a quarter would be 320, so the
    // designed 361 holds; the column starts to grow at a window width of 1448.
    return std::max(ColumnWidth, windowWidth / 4);
}

// Places everything from the window's current size, with gaps of 8 pixels. In a column of 480,
// Close and Print are 228 wide and start at 8 and 244; the mode buttons are 149 wide and start at
// 8, 165 and 322. Integer division may leave a pixel or two over at the right.
void TfrmMain::FormResize()
{
    const int h = height();
    const int column = ColumnWidthFor(width());
    panButtons->setGeometry(0, 0, column, ButtonBarHeight);
    const int half = (column - 24) / 2;
    ECBClose->setGeometry(8, 8, half, 48);
    ECBPrint->setGeometry(16 + half, 8, half, 48);
    panModes->setGeometry(0, ButtonBarHeight, column, ModeBarHeight);
    const int third = (column - 32) / 3;
    ECBContent->setGeometry(8, 8, third, 48);
    ECBIndex->setGeometry(16 + third, 8, third, 48);
    ECBFAQ->setGeometry(24 + 2 * third, 8, third, 48);
    const int navTop = ButtonBarHeight + ModeBarHeight;
    // The navigator starts at 137, below both bars. In a window lower than that its height is held
    // at 0 instead of turning negative.
    HelpNavigator->setGeometry(8, navTop, column - 8, std::max(0, h - navTop));
    HelpView->setGeometry(column, 0, std::max(0, width() - column), h);
}

void TfrmMain::HelpViewNavigateTo(THelpText *Text)
{
    // A page change leaves index mode for content mode, because the navigator now lists texts.
    // Question mode stays as it is.
    if (!ECBFAQ->Down())
        ECBContent->SetDown(true);
    HelpNavigator->ShowTexts(Text);
}

void TfrmMain::ECBCloseStare(QObject *)
{
    QApplication::quit();
}

void TfrmMain::ECBPrintStare(QObject *)
{
    // A false result means that the job before is still running, and this page is not queued. The
    // outcome of an accepted job arrives later in PrintFinished.
    if (!Printer->Print(*HelpView->RxRichEdit->document(), QStringLiteral("Dwellguide")))
        ShowMsg(this, tr("The page before is still being sent to the printer."), mbsOK, mkInformation);
}

void TfrmMain::PrintFinished(const QString &error, const QString &printer)
{
    // There is one message box: one that is up now takes its answer first.
    if (!error.isEmpty() && frmMsg && frmMsg->isVisible()) {
        // Tries again every 100 ms until the box is closed. Both strings are captured by value
        // because the signal's arguments are gone by then, and with this window as context the
        // call is dropped if the window is destroyed. A success does not wait, as a notice needs
        // no box.
        QTimer::singleShot(100, this, [this, error, printer] { PrintFinished(error, printer); });
        return;
    }
    if (!error.isEmpty())
        ShowMsg(this, error, mbsOK, mkError);
    else
        ShowNotice(tr("Sent to the printer \"%1\"").arg(printer));
}

void TfrmMain::ShowNotice(const QString &text)
{
    // The full text is kept, because the label holds only the shortened one and a wider window may
    // have room for more.
    FNotice = text;
    PlaceNotice();
    lblNotice->show();
    lblNotice->raise();
    // Starting a running timer restarts it, so a notice that replaces another gets its whole time.
    FNoticeTimer.start(NoticeTime);
}

void TfrmMain::PlaceNotice()
{
    // Across the top of the page, just below the title, clear of the scroll buttons.
    const QRect view = HelpView->geometry();
    const int left = view.x() + TfmHelpView::PageLeft;
    // With a view 1440 wide and a right panel of 100, the strip is 1440 - 100 - 16 = 1324 wide.
    const int width = std::max(0, view.width() - HelpView->panRight->width() - 2 * TfmHelpView::PageLeft);
    const int height = lblNotice->fontMetrics().height() + 2 * lblNotice->margin() + 2 * lblNotice->frameWidth();
    lblNotice->setGeometry(left, view.y() + HelpView->panTop->height(), width, height);
    // Read after setGeometry, since it depends on the new width. A strip of 1324 with a frame of 1
    // and a margin of 6 leaves 1310 for the text.
    const int room = lblNotice->contentsRect().width() - 2 * lblNotice->margin();
    lblNotice->setText(lblNotice->fontMetrics().elidedText(FNotice, Qt::ElideRight, std::max(0, room)));
}

// Like the two handlers below, marks its own button and gives the navigator a list loaded at the
// start, beginning at its head whatever page is open.
void TfrmMain::ECBContentStare(QObject *)
{
    ECBContent->SetDown(true);
    HelpNavigator->ShowTexts(Content);
}

void TfrmMain::ECBIndexStare(QObject *)
{
    ECBIndex->SetDown(true);
    HelpNavigator->ShowIndex(Index);
}

void TfrmMain::ECBFAQStare(QObject *)
{
    ECBFAQ->SetDown(true);
    HelpNavigator->ShowTexts(Questions);
}
