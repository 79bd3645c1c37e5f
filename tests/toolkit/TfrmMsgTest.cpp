#include "ActivateWindow.h"
#include "FakeHelpViewer.h"
#include "NoPressPause.h"
#include "TECButton.h"
#include "RunModal.h"
#include "TfrmMsg.h"
#include "TestScreens.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs `during` once the modal box is up, inside its own message loop.
TMsgAnswer ShowMsgWhile(QWidget *owner, const QString &msg, TMsgButtons buttons, TMsgKind kind,
                        const QString &topic, std::function<void()> during)
{
    bool ran = false;
    // Has to be queued before ShowMsg, which does not return until the box is closed; a zero timer
    // fires as soon as an event loop runs, here the box's own. The references stay valid because
    // this function is still waiting in ShowMsg at that moment.
    QTimer::singleShot(0, [&] {
        ran = true;
        EXPECT_TRUE(frmMsg && frmMsg->isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), frmMsg.data());
        during();
        // Never leave a test hanging in the modal loop.
        if (frmMsg && frmMsg->isVisible())
            frmMsg->close();
    });
    const TMsgAnswer answer = ShowMsg(owner, msg, buttons, kind, topic);
    EXPECT_TRUE(ran);
    return answer;
}

// Aims the pointer at a button of the box and rests it there until it fires. The pointer
// comes from elsewhere on the box: a box shown under a still pointer fires nothing.
void Dwell(TECButton *button)
{
    QTest::mouseMove(button->window(), QPoint(1, 1));
    // The ASSERT below leaves only Dwell when it fails: the calling steps go on with a button that
    // has not fired.
    QTest::mouseMove(button, button->rect().center());
    // Under a real X server the move arrives a little later.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ControlUnit->Current() == button; }, 2000));
    // Ticked by hand, so no test waits for the real dwell time. One tick alone would leave the
    // button in its warning phase.
    ControlUnit->TimerTick(); // warning phase
    ControlUnit->TimerTick(); // fires
}

// Asks isHidden and not isVisible because the box may not be on screen yet: isVisible is false for
// a child of an unshown window, while isHidden tells whether the button itself was hidden.
QString Shown(TECButton *button)
{
    return button->isHidden() ? QStringLiteral("-") : button->text();
}

} // namespace

struct ButtonSetCase {
    const char *name;
    // An int instead of TMsgButtons, so that the table can hold a value outside the known sets,
    // such as 7.
    int buttons;
    const char *left, *middle, *right; // "-" for a hidden slot
    // The answer of a hidden slot is not compared, maCancel only fills the place: in the OK row
    // just answerMiddle counts.
    TMsgAnswer answerLeft, answerMiddle, answerRight;
};

class MsgButtonSets : public ::testing::TestWithParam<ButtonSetCase> {};

TEST_P(MsgButtonSets, ShowTheirSlotsAndAnswerPerButton)
{
    const ButtonSetCase c = GetParam();
    TfrmMsg box;
    TECButton *slotButtons[3] = {box.ECButton1, box.ECButton2, box.ECButton3};
    const char *captions[3] = {c.left, c.middle, c.right};
    const TMsgAnswer answers[3] = {c.answerLeft, c.answerMiddle, c.answerRight};
    for (int i = 0; i < 3; ++i) {
        // Prepared anew for each slot, as a button fired in the round before has changed Answer
        // and hidden the box. In the OKCancel row the first round ends with maOK, and the second
        // must read maCancel again although its middle slot is hidden.
        box.Prepare(QStringLiteral("Message"), static_cast<TMsgButtons>(c.buttons), mkQuestion, QString());
        EXPECT_EQ(Shown(slotButtons[i]), QString::fromLatin1(captions[i])) << "slot " << i;
        EXPECT_EQ(box.Answer, maCancel);
        if (slotButtons[i]->isHidden())
            continue;
        box.show();
        slotButtons[i]->OnStare(ControlUnit);
        EXPECT_EQ(box.Answer, answers[i]) << "slot " << i;
        EXPECT_FALSE(box.isVisible()) << "an answer button leaves the box open";
    }
}

// The lambda gives test names such as
// TfrmMsg/MsgButtonSets.ShowTheirSlotsAndAnswerPerButton/YesNo, so a row's name must be unique and
// free of blanks. The last row settles that an unknown set shows no answer button.
INSTANTIATE_TEST_SUITE_P(
    TfrmMsg, MsgButtonSets,
    ::testing::Values(ButtonSetCase{"OK", mbsOK, "-", "OK", "-", maCancel, maOK, maCancel},
                      ButtonSetCase{"OKCancel", mbsOKCancel, "OK", "-", "Cancel", maOK, maCancel, maCancel},
                      ButtonSetCase{"YesNo", mbsYesNo, "Yes", "-", "No", maYes, maCancel, maNo},
                      ButtonSetCase{"YesNoCancel", mbsYesNoCancel, "Yes", "No", "Cancel", maYes, maNo, maCancel},
                      ButtonSetCase{"Other", 7, "-", "-", "-", maCancel, maCancel, maCancel}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TfrmMsg, DwellOnOKInTheModalBoxReturnsOK)
{
    NoPressPause noPause;
    const TMsgAnswer answer = ShowMsgWhile(nullptr, QStringLiteral("Could not create file!"), mbsOK, mkError,
                                           QString(), [] { Dwell(frmMsg->ECButton2); });
    EXPECT_EQ(answer, maOK);
    EXPECT_FALSE(frmMsg->isVisible());
}

// Closing the box counts as Cancel even for mbsOK and mbsYesNo, which show no Cancel button.
TEST(TfrmMsg, CloseBoxAnswersCancelForEverySet)
{
    for (TMsgButtons set : {mbsOK, mbsYesNo, mbsOKCancel, mbsYesNoCancel}) {
        // An answered showing first, so a stale answer would show through.
        NoPressPause noPause;
        ShowMsgWhile(nullptr, QStringLiteral("first"), mbsYesNo, mkQuestion, QString(),
                     [] { Dwell(frmMsg->ECButton1); });
        const TMsgAnswer answer = ShowMsgWhile(nullptr, QStringLiteral("second"), set, mkWarning, QString(),
                                               [] { frmMsg->close(); });
        EXPECT_EQ(answer, maCancel) << int(set);
    }
}

// The first call turns on three buttons and, through its topic, the help button; the second needs
// one button and gives no topic, so anything not hidden again shows up in seen.
TEST(TfrmMsg, SecondCallShowsOnlyItsOwnButtons)
{
    NoPressPause noPause;
    EXPECT_EQ(ShowMsgWhile(nullptr, QStringLiteral("The picture has changed. Should it be saved before?"),
                           mbsYesNoCancel, mkQuestion, QStringLiteral("3.3"), [] { Dwell(frmMsg->ECButton2); }),
              maNo);
    QString seen;
    EXPECT_EQ(ShowMsgWhile(nullptr, QStringLiteral("Unknown format of the file"), mbsOK, mkError, QString(),
                           [&] {
                               seen = Shown(frmMsg->ECButton1) + "," + Shown(frmMsg->ECButton2) + "," +
                                      Shown(frmMsg->ECButton3) + "," + (frmMsg->ECBHelp->isHidden() ? "nohelp" : "help");
                               EXPECT_EQ(frmMsg->lblMessage->text(), QStringLiteral("Unknown format of the file"));
                               Dwell(frmMsg->ECButton2);
                           }),
              maOK);
    EXPECT_EQ(seen, QStringLiteral("-,OK,-,nohelp"));
}

TEST(TfrmMsg, BoxIsReusedAndCentredOnTheScreen)
{
    ShowMsgWhile(nullptr, QStringLiteral("a"), mbsOK, mkInformation, QString(), [] {});
    TfrmMsg *first = frmMsg.data();
    ShowMsgWhile(nullptr, QStringLiteral("b"), mbsOK, mkInformation, QString(), [] {
        // manhattanLength adds the distances in x and y: 3 pixels off both ways gives 6 and
        // passes, 4 and 3 gives 7 and fails.
        const QRect screen = frmMsg->screen()->geometry();
        // Within the few pixels a window frame may add.
        EXPECT_LE((frmMsg->geometry().center() - screen.center()).manhattanLength(), 6);
        EXPECT_EQ(frmMsg->size(), QSize(409, 162));
        EXPECT_EQ(frmMsg->windowTitle(), QStringLiteral("Information"));
    });
    EXPECT_EQ(frmMsg.data(), first);
}

// A message with a file's path and the system's reason is longer than the box's three lines:
// the box grows to show it whole, the buttons stay below it, and the next short message has
// the box's own size again.
TEST(TfrmMsg, ALongMessageShowsWholeAndTheButtonsStayBelowIt)
{
    TfrmMsg box;
    const QString lengthy = QStringLiteral("The picture could not be saved!\n/home/someone/Pictures/Holidays 2025/"
                                           "the beach at sunset.jpg: No space left on device");
    box.Prepare(lengthy, mbsOK, mkError, QString());
    EXPECT_GE(box.lblMessage->height(), box.lblMessage->heightForWidth(box.lblMessage->width()));
    EXPECT_GT(box.height(), 162);
    EXPECT_GE(box.ECButton2->y(), box.lblMessage->geometry().bottom()) << "a button over the text";
    // QRect's bottom is the last row inside the button, y + height - 1. In a box 200 high it has
    // to be row 190, which leaves 9 free rows below.
    EXPECT_EQ(box.ECButton2->geometry().bottom(), box.height() - 10) << "the buttons keep their margin";
    // Still on the smallest screen.
    EXPECT_LT(box.height(), 600);

    // The long message must leave no trace in the same box: size and button row return, also for
    // the outer two buttons, which mbsOK kept hidden.
    box.Prepare(QStringLiteral("Unknown format of the file"), mbsYesNoCancel, mkError, QString());
    EXPECT_EQ(box.size(), QSize(409, 162));
    for (TECButton *button : {box.ECButton1, box.ECButton2, box.ECButton3})
        EXPECT_EQ(button->y(), 104);
}

// The taller box as it is really shown on each screen size: whole on the screen, centred,
// its text whole above the buttons.
TEST(TfrmMsg, ALongMessageBoxFitsEveryScreen)
{
    const QString lengthy = QStringLiteral("The settings file \"/home/someone/.config/Dwellpaint/Dwellpaint.ini\" cannot be "
                                           "written (No space left on device): the new values last only until Dwellpaint ends.");
    for (const QSize size : TestScreens::Sizes()) {
        SCOPED_TRACE(TestScreens::Name(size));
        TfrmMsg box;
        // The box is put on its screen before Prepare and show. A null screen skips the whole
        // test, not only this size, because GTEST_SKIP returns from the test body.
        QScreen *screen = TestScreens::PutOn(box, size);
        if (!screen)
            GTEST_SKIP() << "the test program runs without the four screens";
        box.Prepare(lengthy, mbsOK, mkWarning, QString());
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        EXPECT_TRUE(screen->geometry().contains(box.frameGeometry())) << "the box leaves the screen";
        EXPECT_LE((box.geometry().center() - screen->geometry().center()).manhattanLength(), 6);
        EXPECT_LE(box.lblMessage->heightForWidth(box.lblMessage->width()), box.lblMessage->height());
        EXPECT_TRUE(box.rect().contains(box.ECButton2->geometry()));
        EXPECT_GE(box.ECButton2->y(), box.lblMessage->geometry().bottom());
        // With DWELL_SHOTS naming a folder, a picture of each box is saved there; unset or empty,
        // nothing is written.
        const QString shots = qEnvironmentVariable("DWELL_SHOTS");
        if (!shots.isEmpty())
            box.grab().save(shots + QStringLiteral("/long_message_%1.png").arg(QString::fromStdString(TestScreens::Name(size))));
    }
}

TEST(TfrmMsg, HelpButtonStartsTheViewerAtTheTopicAndKeepsTheBoxOpen)
{
    FakeHelpViewer viewer;
    if (!viewer.Usable)
        GTEST_SKIP() << "cannot place a stand-in viewer beside the test program";
    NoPressPause noPause;
    const TMsgAnswer answer = ShowMsgWhile(nullptr, QStringLiteral("The picture will be sent to the default printer."),
                                           mbsOKCancel, mkInformation, QStringLiteral("3.5"), [&] {
                                               // A failed ASSERT ends only these steps;
                                               // ShowMsgWhile then closes the box, so the final
                                               // check gets maCancel and fails too.
                                               ASSERT_FALSE(frmMsg->ECBHelp->isHidden());
                                               Dwell(frmMsg->ECBHelp);
                                               EXPECT_TRUE(frmMsg->isVisible());
                                               EXPECT_EQ(viewer.WaitForCall(), QStringLiteral("help/englisch.txt 3.5"));
                                               // Starting the help is no answer: the modal loop
                                               // goes on, and only this second dwell ends it with
                                               // maOK.
                                               Dwell(frmMsg->ECButton1);
                                           });
    EXPECT_EQ(answer, maOK);
}

TEST(TfrmMsg, WatchModeKeepsTheButtonsFromFiring)
{
    NoPressPause noPause;
    const TMsgAnswer answer = ShowMsgWhile(nullptr, QStringLiteral("x"), mbsOK, mkInformation, QString(), [] {
        // Set on the shared ControlUnit, hence the reset at the end of the steps; left on, it
        // would keep the buttons of later tests from firing.
        ControlUnit->WatchMode = true;
        TECButton *ok = frmMsg->ECButton2;
        QTest::mouseMove(ok, ok->rect().center() + QPoint(0, 10));
        EXPECT_EQ(ControlUnit->Current(), ok);
        // Dwell would not do here, since it ticks by hand whether or not the timer runs; an
        // interval of 0 means that no dwell has begun.
        EXPECT_EQ(ControlUnit->TimerInterval(), 0) << "the dwell runs on an answer button in watch mode";
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_TRUE(frmMsg->isVisible());
        ControlUnit->WatchMode = false;
    });
    EXPECT_EQ(answer, maCancel);
}

TEST(TfrmMsg, IconFollowsTheKindAndIsClearedForOtherKinds)
{
    TfrmMsg box;
    QImage previous;
    for (int kind = mkInformation; kind <= mkError; ++kind) {
        box.Prepare(QStringLiteral("m"), mbsOK, static_cast<TMsgKind>(kind), QString());
        const QPixmap icon = box.imIcon->pixmap();
        ASSERT_FALSE(icon.isNull()) << kind;
        EXPECT_EQ(icon.size(), QSize(32, 32));
        const QImage image = icon.toImage();
        EXPECT_NE(image, previous) << "kind " << kind << " shows the same picture as the one before";
        // The icon is drawn on the window's colour, not left transparent.
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 255);
        previous = image;
    }
    // The box still has the error icon at this point, so an icon that is not cleared for the
    // unknown kind 9 would be found.
    box.Prepare(QStringLiteral("m"), mbsOK, static_cast<TMsgKind>(9), QString());
    EXPECT_TRUE(box.imIcon->pixmap().isNull());
}

TEST(TfrmMsg, TitleNamesTheKindOfMessageInWords)
{
    const struct {
        int Kind;
        const char *Title;
    } cases[] = {{mkInformation, "Information"}, {mkQuestion, "Question"}, {mkWarning, "Warning"},
                 {mkError, "Error"}, {9, "Message"}};
    TfrmMsg box;
    // Each message sets its own title, whatever the one before had.
    for (const auto &c : cases) {
        box.Prepare(QStringLiteral("m"), mbsOK, static_cast<TMsgKind>(c.Kind), QString());
        EXPECT_EQ(box.windowTitle(), QString::fromLatin1(c.Title)) << c.Kind;
    }
}

TEST(TfrmMsg, ActivatesThePreviousWindowAgainWhenItCloses)
{
    QWidget main;
    main.setGeometry(0, 0, 200, 100);
    main.show();
    main.activateWindow();
    // The box can only hand activation back if main had it before; otherwise the last check would
    // say nothing about ShowMsg.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    ShowMsgWhile(&main, QStringLiteral("x"), mbsOK, mkInformation, QString(), [] { frmMsg->close(); });
    // The X server may hand the focus elsewhere a little after the box has gone.
    QTest::qWait(200);
    EXPECT_EQ(QApplication::activeWindow(), &main);
}

namespace {

// A box shown before its window had the focus (a busy desktop at start) gives the focus to its
// window when it closes, as one shown over the active window gives it back.
TEST(RunModalFocus, TheBoxsWindowHasTheFocusAfterTheBoxClosesWhetherItHadItBeforeOrNot)
{
    for (const bool activeBefore : {true, false}) {
        SCOPED_TRACE(activeBefore ? "window active before" : "no window active before");
        QWidget owner;
        owner.setGeometry(0, 0, 400, 300);
        owner.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
        if (activeBefore) {
            ASSERT_TRUE(ActivateWindow(owner));
        } else {
            DeactivateAllWindows();
        }
        QDialog box(&owner);
        QTimer::singleShot(0, &box, [&box] {
            // The box took the focus as a window manager gives it to a new window.
            ActivateWindow(box);
            box.accept();
        });
        RunModal(box);
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &owner; }, 2000));
    }
}

} // namespace
