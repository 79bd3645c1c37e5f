// Printing a page never waits on the print server in the window's thread: no printer and a
// server that does not answer both end in a clear error, and the call itself returns at once.
#include "THelpPrinter.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Points the CUPS client of new threads at a server of the test's choosing while it lives.
class ScopedPrintServer {
public:
    explicit ScopedPrintServer(const QByteArray &server)
    {
        for (const char *name : {"CUPS_SERVER", "LPDEST", "PRINTER"}) {
            FSaved.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
            qunsetenv(name);
        }
        qputenv("CUPS_SERVER", server);
    }
    ~ScopedPrintServer()
    {
        for (const auto &s : FSaved) {
            if (s.set)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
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

} // namespace
