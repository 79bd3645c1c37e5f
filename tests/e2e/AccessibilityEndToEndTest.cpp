// Dwellpaint driven through AT-SPI, as a screen reader, switch access or desktop automation
// drives it: a button found by its name is pressed through the accessibility bus, and its
// window comes up on the screen. The test runs a session bus and an accessibility bus of its
// own and stops them afterwards; it is skipped where they cannot be started.
#include "PaintSession.h"
#include "TestProgramFolder.h"
#include "WaitUntil.h"
#include "XDesktop.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

const QString kScript = QStringLiteral(DWELL_ATSPI_SCRIPT);

// The system's Python, which Debian's python3-gi and gir1.2-atspi-2.0 serve; a Python of the
// user's own before it on the PATH would not find them.
QString Python()
{
    const QString system = QStringLiteral("/usr/bin/python3");
    return QFileInfo(system).isExecutable() ? system : QStandardPaths::findExecutable(QStringLiteral("python3"));
}

// A private session bus with the accessibility bus launcher on it. Both go with the object;
// the launcher takes its accessibility bus and registry with it.
class PrivateAccessibilityBus {
public:
    ~PrivateAccessibilityBus()
    {
        Stop(FLauncher);
        Stop(FSession);
    }

    // Empty when all is up; otherwise why not.
    QString Start()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            return QStringLiteral("dbus-daemon is not installed (package dbus-daemon)");
        QString launcher;
        for (const char *candidate : {"/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher"})
            if (QFileInfo(QString::fromLatin1(candidate)).isExecutable())
                launcher = QString::fromLatin1(candidate);
        if (launcher.isEmpty())
            return QStringLiteral("at-spi-bus-launcher is not installed (package at-spi2-core)");
        if (Python().isEmpty())
            return QStringLiteral("python3 is not installed");

        FSession.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        const auto addressPrinted = [&] {
            FSession.waitForReadyRead(50);
            return FSession.canReadLine();
        };
        if (!FSession.waitForStarted(5000) || !WaitUntil(addressPrinted, 5000))
            return QStringLiteral("the session bus did not start: ") + QString::fromLocal8Bit(FSession.readAllStandardError());
        FAddress = QString::fromLocal8Bit(FSession.readLine()).trimmed();

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), FAddress);
        FLauncher.setProcessEnvironment(env);
        FLauncher.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        FLauncher.start(launcher, {QStringLiteral("--launch-immediately")});
        if (!FLauncher.waitForStarted(5000))
            return QStringLiteral("at-spi-bus-launcher did not start");
        QProcess probe;
        probe.setProcessEnvironment(env);
        probe.start(Python(), {kScript, QStringLiteral("bus"), QStringLiteral("10")});
        probe.waitForFinished(20000);
        if (probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
            return QStringLiteral("the accessibility bus is not reachable: ") + QString::fromLocal8Bit(probe.readAllStandardError());
        return QString();
    }

    QString Address() const { return FAddress; }

private:
    static void Stop(QProcess &process)
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.terminate();
        if (!process.waitForFinished(3000)) {
            process.kill();
            process.waitForFinished(3000);
        }
    }

    QProcess FSession;
    QProcess FLauncher;
    QString FAddress;
};

// Sets an environment variable for the programs the test starts, and puts it back afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char *name, const QByteArray &value) : FName(name), FOld(qgetenv(name)), FHad(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (FHad)
            qputenv(FName, FOld);
        else
            qunsetenv(FName);
    }

private:
    const char *FName;
    QByteArray FOld;
    bool FHad;
};

TEST(AccessibilityEndToEnd, ToolsPressedThroughAtSpiOpensTheToolsWindow)
{
    XDesktop desktop;
    ASSERT_TRUE(desktop.Open()) << "no X server (run under xvfb-run)";
    PrivateAccessibilityBus bus;
    if (const QString why = bus.Start(); !why.isEmpty())
        GTEST_SKIP() << "no AT-SPI bus: " << why.toStdString();

    const ScopedEnv session("DBUS_SESSION_BUS_ADDRESS", bus.Address().toLocal8Bit());
    const ScopedEnv always("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    TestProgramFolder folder;
    ASSERT_TRUE(folder.Valid());
    ASSERT_TRUE(folder.AddBuiltProgram(QStringLiteral("dwellpaint")));
    ASSERT_TRUE(folder.WriteSettings("[Dwellpaint]\n"));
    desktop.MoveTo(QPoint(640, 500));
    PaintSession paint(folder, desktop);
    ASSERT_TRUE(paint.Start()) << "the main window did not appear";
    ASSERT_FALSE(desktop.WindowShown(QStringLiteral("Tools")));

    QProcess press;
    press.setProcessChannelMode(QProcess::ForwardedChannels);
    press.start(Python(), {kScript, QStringLiteral("press"), QStringLiteral("dwellpaint"),
                                            QStringLiteral("Tools"), QStringLiteral("20")});
    ASSERT_TRUE(press.waitForFinished(40000));
    ASSERT_EQ(press.exitCode(), 0) << "the button \"Tools\" was not found or could not be pressed";
    EXPECT_TRUE(WaitUntil([&] { return desktop.WindowShown(QStringLiteral("Tools")); }, 10000))
        << "the tools window did not appear";
    paint.Stop();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
