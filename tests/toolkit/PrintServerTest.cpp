// What the print server says of its default printer, in each state a user's server can be in,
// and never later than the time limit however the server behaves.
#include "TPrintServer.h"
#include "TestPrintServer.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

enum TSetUp { sNoQueue, sReady, sRejecting, sStopped, sDown, sFrozen };

struct TServerCase {
    const char *Name;
    TSetUp SetUp;
    TPrintServer::TState Expected;
    bool Named; // the answer names the queue
};

class PrintServerState : public ::testing::TestWithParam<TServerCase> {};

TEST_P(PrintServerState, TellsTheStateOfTheDefaultPrinterWithinTheTimeLimit)
{
    const TServerCase &c = GetParam();
    if (!TestPrintServer::Available())
        GTEST_SKIP() << "no print server can be started here (cups, printer-driver-cups-pdf)";
    TestPrintServer server;
    ASSERT_TRUE(server.Start(c.SetUp != sNoQueue)) << server.Log().toStdString();
    switch (c.SetUp) {
    case sRejecting:
        ASSERT_TRUE(server.Command(QStringLiteral("cupsreject"), {server.Queue}));
        break;
    case sStopped:
        ASSERT_TRUE(server.Command(QStringLiteral("cupsdisable"), {server.Queue}));
        break;
    case sDown:
        server.Stop();
        break;
    case sFrozen:
        server.Freeze();
        break;
    default:
        break;
    }

    const int limit = 600;
    QElapsedTimer took;
    took.start();
    const TPrintServer::TAnswer answer = TPrintServer::AskDefaultPrinter(limit);
    const qint64 ms = took.elapsed();
    EXPECT_EQ(answer.State, c.Expected) << answer.Reason.toStdString();
    EXPECT_EQ(answer.Printer, c.Named ? server.Queue : QString());
    if (c.Expected == TPrintServer::psUnreachable) {
        EXPECT_FALSE(answer.Reason.isEmpty()) << "the system's reason";
    }
    // The limit is the whole point for a hung server; the margin is for a loaded machine.
    EXPECT_LT(ms, limit + 400) << "held the caller";
}

INSTANTIATE_TEST_SUITE_P(
    Printing, PrintServerState,
    ::testing::Values(TServerCase{"NoQueue", sNoQueue, TPrintServer::psNoDefault, false},
                      TServerCase{"Ready", sReady, TPrintServer::psReady, true},
                      TServerCase{"Rejecting", sRejecting, TPrintServer::psNotAccepting, true},
                      TServerCase{"Stopped", sStopped, TPrintServer::psStopped, true},
                      TServerCase{"Down", sDown, TPrintServer::psUnreachable, false},
                      TServerCase{"Frozen", sFrozen, TPrintServer::psSilent, false}),
    [](const auto &info) { return std::string(info.param.Name); });

} // namespace
