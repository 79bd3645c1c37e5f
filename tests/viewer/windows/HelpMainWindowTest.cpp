// The viewer's main window: what the command line opens, the mode buttons, following the text
// view's page buttons, and the chooser of an index keyword with many texts.
#include "TECButton.h"
#include "THelpFile.h"
#include "THelpPrinter.h"
#include "TOptions.h"
#include "TfmHelpNavItem.h"
#include "TfmHelpNavigator.h"
#include "TfmHelpView.h"
#include "TfrmChooseHelpText.h"
#include "TfrmMain.h"
#include "TfrmMsg.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextBlock>
#include <QTextEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Each test builds a real main window over a temporary folder of tiny help pages, then drives it
// by calling the Stare handlers or emitting the printer's signal, and reads the result back from
// the widgets. SetUp writes the content file and its pages first, because the window reads them as
// it opens. Open must run before ListCaptions, which looks into the current window. The chooser
// test at the end uses no fixture: it parses its own content and acts from inside the chooser's
// event loop.
class HelpMainWindow : public ::testing::Test {
protected:
    // A fatal failure here, even one inside Write, keeps the test body from running, so no test
    // works on half a folder.
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        // Painting has no page file of its own, so it counts only as a heading. The bracketed
        // words are the keywords that the index mode later lists, and the questions section feeds
        // the FAQ mode.
        Write(QStringLiteral("englisch.txt"), "content\r\n1;Painting\r\n1.1;Tools;tools.rtf\r\n"
                                              "1.2;Colours;colours.rtf;[colour]\r\n2;Saving;save.rtf;[file]\r\n"
                                              "content_end\r\nquestions\r\n1;Why;why.rtf\r\n1.1;Because;because.rtf\r\n"
                                              "questions_end\r\n");
        for (const char *page : {"tools", "colours", "save", "why", "because"})
            Write(QString::fromLatin1(page) + QStringLiteral(".rtf"), QByteArray("Page ") + page);
    }
    // Opening with WriteOnly empties an existing file, so a test can replace a page from SetUp.
    // The file is closed on return, before a window reads it.
    void Write(const QString &name, const QByteArray &data) const
    {
        QFile f(Dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    // Replaces the window of an earlier call, so a reference returned before is dead afterwards.
    // The new window is constructed while the old one still exists.
    TfrmMain &Open(const QStringList &arguments)
    {
        Window = std::make_unique<TfrmMain>(arguments);
        Window->resize(1024, 768);
        Window->show();
        return *Window;
    }
    QString ContentFile() const { return Dir.filePath(QStringLiteral("englisch.txt")); }
    // Slots of ListRows may be null and rows may be hidden, so both are skipped. What remains is
    // the captions from top to bottom.
    std::vector<QString> ListCaptions() const
    {
        std::vector<QString> captions;
        for (TfmHelpNavItem *row : Window->HelpNavigator->ListRows)
            if (row && !row->isHidden())
                captions.push_back(row->lblTitle->text());
        return captions;
    }

    QTemporaryDir Dir;
    // Declared after Dir and so destroyed before it: the folder outlives the window that reads
    // from it.
    std::unique_ptr<TfrmMain> Window;
};

TEST_F(HelpMainWindow, CommandLineChoosesTheFirstPage)
{
    struct Case {
        QStringList arguments;
        QString title; // of the text shown
        bool navigator;
    };
    // A third argument makes the topic ignored while the content file still loads. A number has to
    // match as written: 1.02 does not find 1.2.
    const std::vector<Case> cases = {
        {{}, "Welcome to Dwellguide", false},
        {{"CONTENT"}, "Welcome to Dwellguide", true},
        {{"CONTENT", "1.2"}, "Colours", true},
        {{"CONTENT", "1.2", "extra"}, "Welcome to Dwellguide", true},
        {{"CONTENT", "9.9"}, "Welcome to Dwellguide", true}, // no such topic
        {{"CONTENT", "1.02"}, "Welcome to Dwellguide", true},
    };
    for (const Case &c : cases) {
        QStringList arguments = c.arguments;
        // CONTENT is a placeholder for the path in the temporary folder, which differs from run to
        // run.
        arguments.replaceInStrings(QStringLiteral("CONTENT"), ContentFile());
        SCOPED_TRACE(arguments.join(' ').toStdString());
        TfrmMain &w = Open(arguments);
        ASSERT_NE(w.HelpView->HelpText(), nullptr);
        EXPECT_EQ(w.HelpView->HelpText()->Title(), c.title);
        EXPECT_EQ(w.HelpNavigator->isHidden(), !c.navigator);
        if (c.navigator) { // the navigator starts at the top of the contents whatever the topic
            EXPECT_EQ(ListCaptions(), std::vector<QString>({"1. Painting", "2. Saving"}));
        }
    }
    TfrmMain &w = Open({ContentFile(), QStringLiteral("1.1")});
    EXPECT_EQ(w.HelpView->RxRichEdit->document()->toPlainText(), QStringLiteral("Page tools"));
    EXPECT_EQ(w.HelpView->lblTitle->text(), QStringLiteral("Painting / Tools"));
    EXPECT_EQ(w.WelcomeText.PageFile(), ProgramFolder() + QStringLiteral("/welcome.rtf"));
}

// As the viewer starts: the window is made with its page, given the screen's size, then shown.
// The page's picture, wider than the page, is drawn as wide as the page the user sees.
TEST_F(HelpMainWindow, TheFirstPagesPictureFitsThePageAsShown)
{
    QImage red(2000, 100, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    // The PNG goes in as hex digits. The \par after the picture closes its paragraph and leaves an
    // empty last block, which is why the picture is looked up in the block before the last.
    Write(QStringLiteral("tools.rtf"), "{\\rtf1 Tools\\par{\\pict\\pngblip\\picw2000\\pich100 " + png.toHex() + "}\\par}");
    for (const QSize size : {QSize(1280, 1024), QSize(800, 600)}) {
        SCOPED_TRACE(size.width());
        Window = std::make_unique<TfrmMain>(QStringList{ContentFile(), QStringLiteral("1.1")});
        Window->setGeometry(QRect(QPoint(0, 0), size));
        Window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
        QTextEdit *page = Window->HelpView->RxRichEdit;
        QTextDocument *doc = page->document();
        // The width left for content: a viewport of 600 with a document margin of 4 leaves 592.
        const qreal room = page->viewport()->width() - 2 * doc->documentMargin();
        const QTextBlock block = doc->lastBlock().previous();
        ASSERT_TRUE(block.begin().fragment().charFormat().isImageFormat());
        EXPECT_NEAR(block.begin().fragment().charFormat().toImageFormat().width(), room, 1);
        // Where the block's line lies: the picture from the page's left edge across its width.
        const QRectF line = doc->documentLayout()->blockBoundingRect(block);
        const QImage shown = Window->grab().toImage();
        // Samples near both ends and in the middle; with a room of 592 they lie 8, 296 and 584
        // from the left. A picture drawn too narrow would miss the last one.
        for (const qreal x : {line.left() + 8, line.left() + room / 2, line.left() + room - 8}) {
            // The point is in the page's coordinates, but the grabbed image covers the whole
            // window, so it has to be mapped.
            const QPoint at = page->viewport()->mapTo(Window.get(), QPointF(x, line.center().y()).toPoint());
            EXPECT_EQ(shown.pixelColor(at), QColor(Qt::red)) << "at " << x;
        }
    }
}

TEST_F(HelpMainWindow, ModeButtonsSwitchTheNavigator)
{
    TfrmMain &w = Open({ContentFile()});
    EXPECT_TRUE(w.ECBContent->Down());
    w.ECBIndexStare(nullptr);
    EXPECT_TRUE(w.ECBIndex->Down());
    EXPECT_FALSE(w.ECBContent->Down());
    EXPECT_EQ(ListCaptions(), std::vector<QString>({"colour", "file"}));
    // Only the top level of the questions is listed, so 1.1 Because stays out.
    w.ECBFAQStare(nullptr);
    EXPECT_TRUE(w.ECBFAQ->Down());
    EXPECT_EQ(ListCaptions(), std::vector<QString>({"1. Why"}));
    w.ECBContentStare(nullptr);
    EXPECT_EQ(ListCaptions(), std::vector<QString>({"1. Painting", "2. Saving"}));
}

TEST_F(HelpMainWindow, NavigatorFollowsThePageButtons)
{
    // Starts at 1.1 because the next page, 1.2, is the last of its level: a list that begins at
    // the new text then has exactly one row.
    TfrmMain &w = Open({ContentFile(), QStringLiteral("1.1")});
    // From the index the next page switches to the contents at the new text's level.
    w.ECBIndexStare(nullptr);
    w.HelpView->ECBNextTextStare(nullptr);
    EXPECT_EQ(w.HelpView->HelpText()->Title(), QStringLiteral("Colours"));
    EXPECT_TRUE(w.ECBContent->Down());
    EXPECT_EQ(ListCaptions(), std::vector<QString>({"1.2. Colours"})) << "listed from the new text on";

    // In the questions the FAQ button stays down.
    w.ECBFAQStare(nullptr);
    // Why has both a page and a child, so this one call shows its page and also takes the list
    // down a level.
    w.HelpNavigator->ListRows[0]->ECBGoStare(nullptr);
    EXPECT_EQ(w.HelpView->HelpText()->Title(), QStringLiteral("Why"));
    w.HelpView->ECBNextTextStare(nullptr);
    EXPECT_EQ(w.HelpView->HelpText()->Title(), QStringLiteral("Because"));
    EXPECT_TRUE(w.ECBFAQ->Down());
    EXPECT_EQ(ListCaptions(), std::vector<QString>({"1.1. Because"}));
}

TEST_F(HelpMainWindow, NoArgumentLeavesEveryModeEmpty)
{
    // Without a content file there is neither contents nor index, yet the mode handlers must still
    // cope and leave the list empty.
    TfrmMain &w = Open({});
    EXPECT_EQ(w.Content, nullptr);
    EXPECT_EQ(w.Index, nullptr);
    w.ECBIndexStare(nullptr);
    w.ECBFAQStare(nullptr);
    EXPECT_TRUE(ListCaptions().empty());
}

// The print job's outcome may come while the message box is up with another message: there is
// one box, so the error waits until that one is answered, then shows in it.
TEST_F(HelpMainWindow, APrintErrorWaitsForTheMessageBoxThatIsUp)
{
    TfrmMain &w = Open({ContentFile(), QStringLiteral("1.1")});
    // The box is a global shared with the window's code, so one that already exists is reused. A
    // new one belongs to the window and is deleted with it.
    if (!frmMsg)
        frmMsg = new TfrmMsg(&w);
    frmMsg->Prepare(QStringLiteral("The video cannot be played."), mbsOK, mkError, QString());
    // Uses show, which returns at once, so the test can go on while the box is up.
    frmMsg->show();
    const QString error = QStringLiteral("The page cannot be printed: the print server does not answer.");
    // Answers the box that shows the error.
    QString shown;
    QTimer answer;
    // Runs from whichever event loop is active, also one the box may start itself. Comparing the
    // text keeps it from answering the first message by mistake.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (frmMsg && frmMsg->isVisible() && frmMsg->lblMessage->text() == error) {
            shown = frmMsg->lblMessage->text();
            frmMsg->ECButton2Stare(nullptr);
        }
    });
    answer.start(20);
    // Emitted by hand, so no print server is needed. A filled first argument means failure; the
    // second is the printer's name.
    emit w.Printer->Finished(error, QString());
    EXPECT_EQ(frmMsg->lblMessage->text(), QStringLiteral("The video cannot be played.")) << "the first message was replaced";
    // Stands for the user answering the first message; the wait below then lets the timer find the
    // error.
    frmMsg->hide();
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown == error; }, 3000)) << "the error never showed";
}

TEST_F(HelpMainWindow, APrintedPageIsNamedInANoticeOverThePageThatGoesByItself)
{
    for (const QSize size : {QSize(800, 600), QSize(1024, 768), QSize(1280, 1024), QSize(1920, 1080)}) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
        TfrmMain &w = Open({ContentFile(), QStringLiteral("1.1")});
        w.resize(size);
        // Must be set before the signal. Although 50 ms is short, the notice cannot vanish during
        // the checks below, since no events are processed until the final wait.
        w.NoticeTime = 50;
        EXPECT_FALSE(w.lblNotice->isVisible());
        emit w.Printer->Finished(QString(), QStringLiteral("Office"));
        ASSERT_TRUE(w.lblNotice->isVisible());
        EXPECT_EQ(w.lblNotice->text(), QStringLiteral("Sent to the printer \"Office\""));
        // Readable: the whole line inside the strip, the strip on the page between the title
        // and the page buttons, clear of every button, and nothing to dwell on or click.
        const QRect notice = w.lblNotice->geometry();
        const QFontMetrics metrics(w.lblNotice->font());
        EXPECT_LE(metrics.horizontalAdvance(w.lblNotice->text()), w.lblNotice->contentsRect().width());
        EXPECT_LE(metrics.height(), w.lblNotice->contentsRect().height());
        // The view less its title bar, right panel and page buttons: 900 x 700 with 60 on top, 100
        // at the right and 80 below leaves 800 x 560, starting 60 down.
        const QRect page(w.HelpView->mapTo(&w, QPoint(0, w.HelpView->panTop->height())),
                         QSize(w.HelpView->width() - w.HelpView->panRight->width(),
                               w.HelpView->height() - w.HelpView->panTop->height() - w.HelpView->panBrowseButtons->height()));
        EXPECT_TRUE(page.contains(notice));
        // Buttons sit in nested panels, so each position is mapped to the window before comparing.
        // Hidden ones may lie under the notice.
        for (TECButton *b : w.findChildren<TECButton *>()) {
            if (b->isVisible()) {
                EXPECT_FALSE(notice.intersects(QRect(b->mapTo(&w, QPoint(0, 0)), b->size())))
                    << b->objectName().toStdString();
            }
        }
        EXPECT_TRUE(w.lblNotice->testAttribute(Qt::WA_TransparentForMouseEvents));
        EXPECT_EQ(w.lblNotice->focusPolicy(), Qt::NoFocus);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !w.lblNotice->isVisible(); }, 5000));
    }
}

TEST(HelpChooser, OffersTheFirstTenTexts)
{
    QByteArray content = "content\r\n";
    // Eleven texts share one keyword, one more than the chooser has rows for, so the index has a
    // single entry holding them all.
    for (int i = 1; i <= 11; ++i)
        content += QByteArray::number(i) + ";Text " + QByteArray::number(i) + ";p.rtf;[many]\r\n";
    content += "content_end\r\nquestions\r\nquestions_end\r\n";
    const THelpFile file = ParseHelpFile(content, QStringLiteral("."), [](const QString &m) { FAIL() << m.toStdString(); });
    ASSERT_NE(file.Index, nullptr);

    TfrmChooseHelpText chooser;
    int rows = 0;
    int clientHeight = 0;
    QRect rowTen;
    // Execute returns only when the chooser closes, so this is queued beforehand and runs inside
    // its loop. The measurements are copied out because the rows are gone afterwards.
    QTimer::singleShot(0, &chooser, [&] {
        for (TfmHelpNavItem *row : chooser.Rows)
            rows += row != nullptr;
        clientHeight = chooser.height();
        rowTen = chooser.Rows[9]->geometry();
        chooser.Rows[9]->ECBGoStare(nullptr);
    });
    THelpText *chosen = chooser.Execute(file.Index->Items);
    EXPECT_EQ(rows, 10);
    // Ten rows of 48 plus a margin of 24 above and below: 480 + 48 = 528. The tenth row starts at
    // 24 + 432 = 456 and ends at 504, leaving the lower margin.
    EXPECT_EQ(clientHeight, 528);
    EXPECT_EQ(rowTen, QRect(24, 24 + 48 * 9, TfrmChooseHelpText::Width - 48, 48));
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->Title(), QStringLiteral("Text 10"));
    for (TfmHelpNavItem *row : chooser.Rows)
        EXPECT_EQ(row, nullptr) << "the rows go when the window closes";

    // Closed without a pick: nothing is chosen, not the text of the last opening.
    QTimer::singleShot(0, &chooser, [&] { chooser.reject(); });
    EXPECT_EQ(chooser.Execute(file.Index->Items), nullptr);
}

} // namespace
