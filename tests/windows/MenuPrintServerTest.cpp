// Printing from the menu against a print server of the test's own, in each kind of trouble a
// user meets: down, hung before it answers, hung between its first answer and the job, and a
// printer that takes no jobs. The window's thread never stops for a second, and the message
// box says what is wrong.
#include "WindowsFixture.h"

#include "TECDrawPad.h"
#include "TPrintJob.h"
#include "TestPrintServer.h"
#include "WindowThreadWatch.h"
#include "TfrmMenu.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

namespace {

enum TTrouble { tNone, tDown, tFrozenBeforeCheck, tFrozenAfterTheCheck, tRejecting, tStopped };

struct TTroubleCase {
    const char *Name;
    TTrouble Trouble;
    const char *Message; // "%1" stands for the queue; empty: the job went
};

class MenuPrintServer : public WindowsFixture, public ::testing::WithParamInterface<TTroubleCase> {};

TEST_P(MenuPrintServer, SaysWhatIsWrongAndNeverHoldsUpTheWindow)
{
    const TTroubleCase &c = GetParam();
    TestPrintServer server;
    if (!TestPrintServer::Available())
        GTEST_SKIP() << "no print server can be started here (cups, printer-driver-cups-pdf)";
    ASSERT_TRUE(server.Start()) << server.Log().toStdString();
    switch (c.Trouble) {
    case tDown:
        server.Stop();
        break;
    case tFrozenBeforeCheck:
        server.Freeze();
        break;
    case tRejecting:
        ASSERT_TRUE(server.Command(QStringLiteral("cupsreject"), {server.Queue}));
        break;
    case tStopped:
        ASSERT_TRUE(server.Command(QStringLiteral("cupsdisable"), {server.Queue}));
        break;
    default:
        break;
    }

    TECDrawPad pad;
    pad.resize(800, 600);
    TfrmMenu menu;
    menu.DrawPad = &pad;
    menu.AskUser = [this](const QString &m, TMsgButtons b, TMsgKind k, const QString &t) { return Ask(m, b, k, t); };
    QStringList notices;
    menu.ShowNotice = [&notices](const QString &text) { notices << text; };
    // Long enough for a job the server takes, short enough for the test.
    menu.PrintJob->TimeLimitMs = 5000;
    if (c.Trouble == tFrozenAfterTheCheck)
        menu.PrintJob->AfterCheck = [&server] { server.Freeze(); };
    answers = {maOK, maOK};

    WindowThreadWatch watch;
    QElapsedTimer took;
    took.start();
    menu.ECBPrintStare(nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked.size() == 2 || !notices.isEmpty(); }, 30000))
        << "no outcome; server log:\n" << server.Log().toStdString();
    std::printf("[ MEASURED ] %s: outcome after %lld ms, window thread still for at most %lld ms\n", c.Name,
                took.elapsed(), watch.LongestMs());
    EXPECT_LT(watch.LongestMs(), 1000) << "the window stood still";

    QString message = QString::fromUtf8(c.Message);
    if (message.contains(QLatin1String("%1")))
        message = message.arg(server.Queue);
    if (message.isEmpty()) {
        EXPECT_EQ(notices, QStringList{TfrmMenu::PrintedNotice(server.Queue)});
        EXPECT_EQ(asked.size(), 1) << asked.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return server.JobsTaken() == 1; }, 5000)) << "the server has no job";
        return;
    }
    ASSERT_EQ(asked.size(), 2);
    // A message that ends in "(" goes on with the system's reason.
    if (message.endsWith(QLatin1Char('(')))
        EXPECT_TRUE(asked[1].startsWith(message) && asked[1].endsWith(QLatin1String(").")))
            << asked[1].toStdString();
    else
        EXPECT_EQ(asked[1], message);
    EXPECT_EQ(askedKinds[1].Kind, mkError);
    EXPECT_TRUE(notices.isEmpty());
    if (c.Trouble == tFrozenAfterTheCheck) {
        // The server wakes up: what the user was told did not print must not print now.
        server.Thaw();
        EXPECT_FALSE(QTest::qWaitFor([&] { return server.JobsTaken() > 0; }, 5000)) << "printed after all";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Printing, MenuPrintServer,
    ::testing::Values(TTroubleCase{"Ready", tNone, ""},
                      TTroubleCase{"Down", tDown, "The print server cannot be reached ("},
                      TTroubleCase{"FrozenBeforeTheCheck", tFrozenBeforeCheck, "The print server does not answer."},
                      TTroubleCase{"FrozenAfterTheCheck", tFrozenAfterTheCheck, "The print server does not answer."},
                      TTroubleCase{"Rejecting", tRejecting, "The default printer \"%1\" does not accept jobs."},
                      TTroubleCase{"Stopped", tStopped, "The default printer \"%1\" is stopped."}),
    [](const auto &info) { return std::string(info.param.Name); });

} // namespace
