/*
 * Runs a private cupsd on a free loopback port, with its folders in a temporary place, and points
 * this process and the tools it spawns at it through CUPS_SERVER. Start writes the configuration,
 * launches the server and then polls until it answers; the queries go through lpstat. Freeze and
 * Thaw stop and continue the server process, and the destructor ends it before restoring the
 * environment.
 */
#include "TestPrintServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>
#include <arpa/inet.h>
#include <csignal>
#include <cups/cups.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kPpd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");

// A port on the loopback address that nothing listens on now.
quint16 FreePort()
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    // Binding to port 0 lets the system choose a free port, which getsockname then reads back. A
    // failure gives 0, on which Start gives up.
    const bool ok = bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 &&
                    getsockname(s, reinterpret_cast<sockaddr *>(&a), &length) == 0;
    close(s);
    return ok ? ntohs(a.sin_port) : 0;
}


} // namespace

TestPrintServer::~TestPrintServer()
{
    Stop();
    // Set only once Start has changed the environment, so a Start that failed earlier leaves
    // nothing to restore. A variable that was unset is removed again rather than left empty.
    if (FEnvironmentSet) {
        cupsSetServer(nullptr);
        if (FSavedSet)
            qputenv("CUPS_SERVER", FSaved);
        else
            qunsetenv("CUPS_SERVER");
    }
    if (!Queue.isEmpty())
        QFile::remove(ConfigOfQueue());
}

bool TestPrintServer::Available()
{
    return !QStandardPaths::findExecutable(QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin")}).isEmpty() &&
           QFileInfo::exists(kPpd);
}

bool TestPrintServer::Start(bool withQueue)
{
    if (!Available() || !FFolder.isValid())
        return false;
    FPort = FreePort();
    if (!FPort)
        return false;
    // The process id keeps test programs running side by side from sharing a queue or its settings
    // file: process 4711 gets dwelltest4711.
    Queue = QStringLiteral("dwelltest%1").arg(getpid());
    const QString root = Folder(QStringLiteral("root"));
    for (const char *sub : {"root", "spool/tmp", "cache", "state", "log", "out"})
        QDir().mkpath(Folder(QString::fromLatin1(sub)));
    Out = Folder(QStringLiteral("out"));
    // The filters run as the print system's own user: they must reach the spool and write
    // their temporary files.
    for (const char *sub : {"", "root", "spool", "cache", "state", "log", "out"})
        chmod(Folder(QString::fromLatin1(sub)).toLocal8Bit().constData(), 0755);
    // Everyone may create files here, but the sticky bit lets users remove only their own.
    chmod(Folder(QStringLiteral("spool/tmp")).toLocal8Bit().constData(), 01777);
    Write(root + QStringLiteral("/cupsd.conf"),
          QStringLiteral("Listen 127.0.0.1:%1\nLogLevel warn\nWebInterface No\nBrowsing Off\n"
                         "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                         "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
              .arg(FPort));
    Write(root + QStringLiteral("/cups-files.conf"),
          QStringLiteral("ServerRoot %1\nRequestRoot %2\nTempDir %2/tmp\nCacheDir %3\nStateDir %4\n"
                         "ErrorLog %5/error_log\nAccessLog %5/access_log\nPageLog %5/page_log\n")
              .arg(root, Folder(QStringLiteral("spool")), Folder(QStringLiteral("cache")),
                   Folder(QStringLiteral("state")), Folder(QStringLiteral("log"))));
    // cups-pdf reads its queue's settings from the system's folder only.
    Write(ConfigOfQueue(), QStringLiteral("Out %1\n").arg(Out));

    // A test that dies while the server is frozen must not leave a stopped server behind.
    if (!FServer.Start(QStringLiteral("cupsd"),
                       {QStringLiteral("-F"), QStringLiteral("-c"), root + QStringLiteral("/cupsd.conf"),
                        QStringLiteral("-s"), root + QStringLiteral("/cups-files.conf")},
                       true))
        return false;
    FPid = FServer.Pid();
    Address = "127.0.0.1:" + QByteArray::number(FPort);
    FSaved = qgetenv("CUPS_SERVER");
    FSavedSet = qEnvironmentVariableIsSet("CUPS_SERVER");
    FEnvironmentSet = true;
    // Spawned tools inherit this variable; that is how lpadmin and lpstat find this server instead
    // of the system's.
    qputenv("CUPS_SERVER", Address);
    // The library keeps the first server name it found in each thread.
    cupsSetServer(Address.constData());
    if (!withQueue)
        return QTest::qWaitFor(
            [] {
                // A started process may not be listening yet, so lpstat is asked again until the
                // scheduler answers or the time is up.
                QByteArray output;
                SpawnedProcess::Run(QStringLiteral("lpstat"), {QStringLiteral("-r")}, 5000, &output);
                return output.startsWith("scheduler is running");
            },
            10000);
    // Up when the queue can be added.
    return QTest::qWaitFor(
               [this] {
                   // lpadmin fails while the server does not answer, so its exit code serves as
                   // the readiness test. Making the queue the default comes after, as the queue
                   // must exist first.
                   return Command(QStringLiteral("lpadmin"),
                                  {QStringLiteral("-p"), Queue, QStringLiteral("-E"), QStringLiteral("-v"),
                                   QStringLiteral("cups-pdf:/") + Queue, QStringLiteral("-P"), kPpd,
                                   QStringLiteral("-o"), QStringLiteral("pdftops-renderer-default=pdftocairo"),
                                   QStringLiteral("-o"), QStringLiteral("TitlePref=1")});
               },
               10000) &&
           Command(QStringLiteral("lpadmin"), {QStringLiteral("-d"), Queue});
}

void TestPrintServer::Stop()
{
    if (!FServer.Running())
        return;
    // Also clears FFrozen. Kill would wake the process by itself, but the flag would stay set and
    // the next Freeze after a new Start would do nothing.
    Thaw();
    // SIGTERM lets cupsd shut down in order; Kill turns to SIGKILL if it is still running after
    // five seconds.
    FServer.Kill(SIGTERM);
    FPid = 0;
}

void TestPrintServer::Freeze()
{
    // The exchange tests and sets the flag in one step, so a repeated Freeze sends no second
    // signal. Without a server the flag is left untouched.
    if (!FPid || FFrozen.exchange(true))
        return;
    kill(pid_t(FPid), SIGSTOP);
}

void TestPrintServer::Thaw()
{
    if (!FPid || !FFrozen.exchange(false))
        return;
    kill(pid_t(FPid), SIGCONT);
}

bool TestPrintServer::Command(const QString &program, const QStringList &arguments) const
{
    return SpawnedProcess::Run(program, arguments);
}

bool TestPrintServer::Idle() const
{
    QByteArray output;
    // An empty list counts only if lpstat succeeded: a server that is frozen or gone must not pass
    // for an idle one.
    return SpawnedProcess::Run(QStringLiteral("lpstat"), {QStringLiteral("-o"), Queue}, 5000, &output)
        && output.trimmed().isEmpty();
}

int TestPrintServer::JobsTaken() const
{
    QByteArray output;
    // Finished jobs are listed too, so the count does not drop as jobs complete.
    SpawnedProcess::Run(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o"), Queue},
                        5000, &output);
    const QByteArray lines = output.trimmed();
    // Trimming removes the last line break, so two jobs leave one break and give 1 + 1 = 2. Empty
    // output is handled apart, as it would otherwise count as one job.
    return lines.isEmpty() ? 0 : int(lines.count('\n')) + 1;
}

QString TestPrintServer::Log() const
{
    QFile f(Folder(QStringLiteral("log/error_log")));
    // Only the last 3000 bytes are kept, where the newest messages are; a log that cannot be
    // opened gives an empty text.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll().right(3000)) : QString();
}

QString TestPrintServer::ConfigOfQueue() const
{
    // The name must match the queue name in the cups-pdf address given to lpadmin, as the backend
    // picks its settings file by it.
    return QStringLiteral("/etc/cups/cups-pdf-%1.conf").arg(Queue);
}

void TestPrintServer::Write(const QString &file, const QString &text)
{
    QDir().mkpath(QFileInfo(file).path());
    QFile f(file);
    if (f.open(QIODevice::WriteOnly))
        f.write(text.toUtf8());
}
