// Printing a page never waits on the print server in the window's thread: no printer and a
// server that does not answer both end in a clear error, and the call itself returns at once.
#include "THelpPrinter.h"
#include "TestPrintServer.h"
#include "WindowThreadWatch.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTest>
#include <QTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextDocument>
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Points the CUPS client at a server of the test's choosing while it lives: this thread's, and
// through the environment that of any other.
class ScopedPrintServer {
public:
    explicit ScopedPrintServer(const QByteArray &server)
    {
        for (const char *name : {"CUPS_SERVER", "LPDEST", "PRINTER"}) {
            FSaved.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
            qunsetenv(name);
        }
        qputenv("CUPS_SERVER", server);
        cupsSetServer(server.constData());
    }
    ~ScopedPrintServer()
    {
        for (const auto &s : FSaved) {
            if (s.set)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
        // Back to what the environment says.
        cupsSetServer(nullptr);
    }

private:
    struct Saved {
        const char *name;
        QByteArray value;
        bool set;
    };
    std::vector<Saved> FSaved;
};

TEST(HelpPrinter, NoReachablePrintServerIsAnError)
{
    // A port nobody listens on.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    ScopedPrintServer server("127.0.0.1:" + QByteArray::number(port));

    QTextDocument doc(QStringLiteral("A page"));
    THelpPrinter printer;
    QSignalSpy finished(&printer, &THelpPrinter::Finished);
    ASSERT_TRUE(printer.Print(doc, QStringLiteral("Dwellguide")));
    ASSERT_TRUE(finished.wait(10000));
    const QString error = finished.at(0).at(0).toString();
    EXPECT_TRUE(error.startsWith(QStringLiteral("The page cannot be printed"))) << error.toStdString();
    EXPECT_FALSE(printer.Busy());
}

TEST(HelpPrinter, AServerThatDoesNotAnswerIsReportedWithoutBlocking)
{
    // Takes connections and never says a word.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    std::vector<QTcpSocket *> held;
    QObject::connect(&silent, &QTcpServer::newConnection, [&] {
        while (QTcpSocket *s = silent.nextPendingConnection())
            held.push_back(s);
    });
    ScopedPrintServer server("127.0.0.1:" + QByteArray::number(silent.serverPort()));

    QTextDocument doc(QStringLiteral("A page"));
    THelpPrinter printer;
    printer.TimeLimitMs = 500;
    QSignalSpy finished(&printer, &THelpPrinter::Finished);
    // Returns although the server never answers: a blocking call would never come back.
    ASSERT_TRUE(printer.Print(doc, QStringLiteral("Dwellguide")));
    EXPECT_TRUE(printer.Busy());
    EXPECT_FALSE(printer.Print(doc, QStringLiteral("Dwellguide"))) << "one job at a time";
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(finished.at(0).at(0).toString(),
              QStringLiteral("The page cannot be printed: the print server does not answer."));
    EXPECT_FALSE(held.empty()) << "the print thread did ask the server";
    EXPECT_FALSE(printer.Busy());
}

TEST(HelpPrinter, ARealServerTakesTheJobOrSaysWhyNot)
{
    if (!TestPrintServer::Available())
        GTEST_SKIP() << "no print server can be started here (cups, printer-driver-cups-pdf)";
    TestPrintServer cups;
    ASSERT_TRUE(cups.Start()) << cups.Log().toStdString();
    ScopedPrintServer server(cups.Address);
    QTextDocument doc(QStringLiteral("A page of help"));

    // Accepted: the job arrives as a PDF, titled after the program.
    {
        THelpPrinter printer;
        QSignalSpy finished(&printer, &THelpPrinter::Finished);
        ASSERT_TRUE(printer.Print(doc, QStringLiteral("Dwellguide")));
        ASSERT_TRUE(finished.wait(30000));
        EXPECT_EQ(finished.at(0).at(0).toString(), QString());
        EXPECT_EQ(finished.at(0).at(1).toString(), cups.Queue) << "the printer the page went to";
        QElapsedTimer waited;
        waited.start();
        while (QDir(cups.Out).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty() && waited.elapsed() < 30000)
            QThread::msleep(50);
        const QStringList pdfs = QDir(cups.Out).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        ASSERT_EQ(pdfs.size(), 1);
        EXPECT_TRUE(pdfs[0].contains(QStringLiteral("Dwellguide"))) << pdfs[0].toStdString();
    }

    // A queue that refuses jobs: the refusal is reported, not hidden.
    ASSERT_TRUE(cups.Command(QStringLiteral("cupsreject"), {cups.Queue}));
    THelpPrinter printer;
    QSignalSpy finished(&printer, &THelpPrinter::Finished);
    ASSERT_TRUE(printer.Print(doc, QStringLiteral("Dwellguide")));
    ASSERT_TRUE(finished.wait(30000));
    const QString error = finished.at(0).at(0).toString();
    EXPECT_TRUE(error.contains(QStringLiteral("refused"))) << error.toStdString();
}

enum TTrouble { tNoPrinter, tDown, tFrozenBeforeTheJob, tFrozenAfterTheCheck, tRejecting, tStopped };

struct TTroubleCase {
    const char *Name;
    TTrouble Trouble;
    const char *Message; // the start of the error
};

class HelpPrinterServer : public ::testing::TestWithParam<TTroubleCase> {};

// A server in trouble, whenever the trouble starts: the window's thread never stops for a
// second, and the error says what is wrong.
TEST_P(HelpPrinterServer, SaysWhatIsWrongAndNeverHoldsUpTheWindow)
{
    const TTroubleCase &c = GetParam();
    if (!TestPrintServer::Available())
        GTEST_SKIP() << "no print server can be started here (cups, printer-driver-cups-pdf)";
    TestPrintServer cups;
    ASSERT_TRUE(cups.Start(c.Trouble != tNoPrinter)) << cups.Log().toStdString();
    ScopedPrintServer server(cups.Address);
    THelpPrinter printer;
    printer.TimeLimitMs = 5000;
    switch (c.Trouble) {
    case tDown:
        cups.Stop();
        break;
    case tFrozenBeforeTheJob:
        cups.Freeze();
        break;
    case tFrozenAfterTheCheck:
        printer.AfterCheck = [&cups] { cups.Freeze(); };
        break;
    case tRejecting:
        ASSERT_TRUE(cups.Command(QStringLiteral("cupsreject"), {cups.Queue}));
        break;
    case tStopped:
        ASSERT_TRUE(cups.Command(QStringLiteral("cupsdisable"), {cups.Queue}));
        break;
    default:
        break;
    }
    QTextDocument doc(QStringLiteral("A page of help"));
    QSignalSpy finished(&printer, &THelpPrinter::Finished);
    WindowThreadWatch watch;
    QElapsedTimer took;
    took.start();
    ASSERT_TRUE(printer.Print(doc, QStringLiteral("Dwellguide")));
    ASSERT_TRUE(finished.wait(30000));
    std::printf("[ MEASURED ] %s: outcome after %lld ms, window thread still for at most %lld ms\n", c.Name,
                took.elapsed(), watch.LongestMs());
    EXPECT_LT(watch.LongestMs(), 1000) << "the window stood still";
    const QString error = finished.at(0).at(0).toString();
    EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.Message))) << error.toStdString();
    if (c.Trouble == tStopped) {
        EXPECT_TRUE(error.endsWith(QStringLiteral("is stopped."))) << error.toStdString();
        // Held in the stopped queue it would come out later, unasked.
        EXPECT_EQ(cups.JobsTaken(), 0) << "the job was queued";
    }
    if (c.Trouble == tFrozenAfterTheCheck) {
        // The server wakes up: what the user was told did not print must not print now.
        cups.Thaw();
        EXPECT_FALSE(QTest::qWaitFor([&] { return cups.JobsTaken() > 0; }, 5000)) << "printed after all";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Printing, HelpPrinterServer,
    ::testing::Values(
        TTroubleCase{"NoPrinter", tNoPrinter, "The page cannot be printed: no printer is set up as the default printer."},
        TTroubleCase{"Down", tDown, "The page cannot be printed: the print server cannot be reached"},
        TTroubleCase{"FrozenBeforeTheJob", tFrozenBeforeTheJob, "The page cannot be printed: the print server does not answer."},
        TTroubleCase{"FrozenAfterTheCheck", tFrozenAfterTheCheck, "The page cannot be printed: the print server does not answer."},
        TTroubleCase{"Rejecting", tRejecting, "The page could not be printed: the printer \""},
        TTroubleCase{"Stopped", tStopped, "The page cannot be printed: the printer \""}),
    [](const auto &info) { return std::string(info.param.Name); });

} // namespace
