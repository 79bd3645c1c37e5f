// Printing a page never waits on the print server in the window's thread: no printer and a
// server that does not answer both end in a clear error, and the call itself returns at once.
#include "THelpPrinter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>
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

// A real print server of the test's own (its own folders and port, one cups-pdf queue as the
// default printer writing into Out), for the answers only a server gives.
class TestPrintServer {
public:
    ~TestPrintServer()
    {
        if (FSavedSet)
            qputenv("CUPS_SERVER", FSaved);
        else
            qunsetenv("CUPS_SERVER");
        if (FServer.state() != QProcess::NotRunning) {
            kill(pid_t(FServer.processId()), SIGTERM);
            if (!FServer.waitForFinished(5000))
                FServer.kill();
        }
        if (!FQueue.isEmpty())
            QFile::remove(QStringLiteral("/etc/cups/cups-pdf-%1.conf").arg(FQueue));
    }
    // False when this machine has no print server to start.
    bool Start()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin")}).isEmpty() ||
            !QFileInfo::exists(QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd")) || !FDir.isValid())
            return false;
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        FPort = probe.serverPort();
        probe.close();
        FQueue = QStringLiteral("dwellguide%1").arg(getpid());
        for (const char *sub : {"root", "spool/tmp", "cache", "state", "log", "out"})
            QDir().mkpath(FDir.filePath(QString::fromLatin1(sub)));
        Out = FDir.filePath(QStringLiteral("out"));
        for (const char *sub : {"", "root", "spool", "cache", "state", "log", "out"})
            chmod(FDir.filePath(QString::fromLatin1(sub)).toLocal8Bit().constData(), 0755);
        chmod(FDir.filePath(QStringLiteral("spool/tmp")).toLocal8Bit().constData(), 01777);
        const QString root = FDir.filePath(QStringLiteral("root"));
        Write(root + QStringLiteral("/cupsd.conf"),
              QStringLiteral("Listen 127.0.0.1:%1\nLogLevel warn\nWebInterface No\nBrowsing Off\nDefaultAuthType None\n"
                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n<Policy default>\n  <Limit All>\n"
                             "    Order deny,allow\n  </Limit>\n</Policy>\n")
                  .arg(FPort));
        Write(root + QStringLiteral("/cups-files.conf"),
              QStringLiteral("ServerRoot %1\nRequestRoot %2\nTempDir %2/tmp\nCacheDir %3\nStateDir %4\nErrorLog %5/error_log\n")
                  .arg(root, FDir.filePath(QStringLiteral("spool")), FDir.filePath(QStringLiteral("cache")),
                       FDir.filePath(QStringLiteral("state")), FDir.filePath(QStringLiteral("log"))));
        Write(QStringLiteral("/etc/cups/cups-pdf-%1.conf").arg(FQueue), QStringLiteral("Out %1\n").arg(Out));
        FServer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        FServer.start(QStringLiteral("cupsd"), {QStringLiteral("-F"), QStringLiteral("-c"), root + QStringLiteral("/cupsd.conf"),
                                                 QStringLiteral("-s"), root + QStringLiteral("/cups-files.conf")});
        if (!FServer.waitForStarted(5000))
            return false;
        Address = "127.0.0.1:" + QByteArray::number(FPort);
        FSaved = qgetenv("CUPS_SERVER");
        FSavedSet = qEnvironmentVariableIsSet("CUPS_SERVER");
        qputenv("CUPS_SERVER", Address); // for the commands below
        QElapsedTimer waited;
        waited.start();
        while (!Run(QStringLiteral("lpadmin"), {"-p", FQueue, "-E", "-v", "cups-pdf:/" + FQueue, "-P",
                                                 "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd", "-o",
                                                 "pdftops-renderer-default=pdftocairo"})) {
            if (waited.elapsed() > 10000)
                return false;
            QThread::msleep(50);
        }
        return Run(QStringLiteral("lpadmin"), {"-d", FQueue});
    }
    bool Run(const QString &program, const QStringList &arguments) const
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, arguments);
        return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    QString Queue() const { return FQueue; }
    QByteArray Address;
    QString Out;

private:
    static void Write(const QString &file, const QString &text)
    {
        QFile f(file);
        if (f.open(QIODevice::WriteOnly))
            f.write(text.toUtf8());
    }
    QTemporaryDir FDir;
    QProcess FServer;
    quint16 FPort = 0;
    QString FQueue;
    QByteArray FSaved;
    bool FSavedSet = false;
};

TEST(HelpPrinter, ARealServerTakesTheJobOrSaysWhyNot)
{
    TestPrintServer cups;
    if (!cups.Start())
        GTEST_SKIP() << "no print server can be started here (cups, printer-driver-cups-pdf)";
    ScopedPrintServer server(cups.Address);
    QTextDocument doc(QStringLiteral("A page of help"));

    // Accepted: the job arrives as a PDF, titled after the program.
    {
        THelpPrinter printer;
        QSignalSpy finished(&printer, &THelpPrinter::Finished);
        ASSERT_TRUE(printer.Print(doc, QStringLiteral("Dwellguide")));
        ASSERT_TRUE(finished.wait(30000));
        EXPECT_EQ(finished.at(0).at(0).toString(), QString());
        EXPECT_EQ(finished.at(0).at(1).toString(), cups.Queue()) << "the printer the page went to";
        QElapsedTimer waited;
        waited.start();
        while (QDir(cups.Out).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty() && waited.elapsed() < 30000)
            QThread::msleep(50);
        const QStringList pdfs = QDir(cups.Out).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        ASSERT_EQ(pdfs.size(), 1);
        EXPECT_TRUE(pdfs[0].contains(QStringLiteral("Dwellguide"))) << pdfs[0].toStdString();
    }

    // A queue that refuses jobs: the refusal is reported, not hidden.
    ASSERT_TRUE(cups.Run(QStringLiteral("cupsreject"), {cups.Queue()}));
    THelpPrinter printer;
    QSignalSpy finished(&printer, &THelpPrinter::Finished);
    ASSERT_TRUE(printer.Print(doc, QStringLiteral("Dwellguide")));
    ASSERT_TRUE(finished.wait(30000));
    const QString error = finished.at(0).at(0).toString();
    EXPECT_TRUE(error.contains(QStringLiteral("refused"))) << error.toStdString();
}

} // namespace
