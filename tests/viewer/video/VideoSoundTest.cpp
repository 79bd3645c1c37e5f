#include "TControlUnit.h"
#include "TECButton.h"
#include "TVideoFrm.h"
#include "VideoClips.h"

#include <QAudioSink>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMediaDevices>
#include <QProcess>
#include <csignal>
#include <cstring>
#include <string>
#include <sys/prctl.h>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// The sound path needs a real sound output. The test starts a sound server of its own with
// one silent output and runs its checks in a child process pointed at that server: the
// process's audio back end connects once, so it cannot be pointed elsewhere afterwards. The
// server is pulseaudio where it is installed, else PipeWire with its PulseAudio service (a
// desktop with pipewire-audio cannot have pulseaudio); with neither the test is skipped.

namespace {

constexpr char ChildMark[] = "DWELL_VIDEO_SOUND_CHILD";

bool Installed(const char *program)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty();
}

// PipeWire, its session manager (which makes the silent sink the default one and links the
// streams to it) and its PulseAudio service, on a private D-Bus, all ended with the shell.
const char PipeWireServer[] = R"(
R=$XDG_RUNTIME_DIR
dbus-daemon --session --nofork --nopidfile --address="unix:path=$R/bus" & d=$!
export DBUS_SESSION_BUS_ADDRESS="unix:path=$R/bus"
n=0; while [ ! -S "$R/bus" ] && [ $n -lt 200 ]; do sleep 0.05; n=$((n+1)); done
pipewire & p=$!
n=0; while [ ! -S "$R/pipewire-0" ] && [ $n -lt 200 ]; do sleep 0.05; n=$((n+1)); done
wireplumber & w=$!
pipewire-pulse & q=$!
trap 'kill $q $w $p $d 2>/dev/null; wait; exit 0' TERM INT
wait
)";

// A private sound server with one silent output named "dwelltest"; stopped with the object.
class TestSoundServer {
public:
    explicit TestSoundServer(const QString &folder) : FFolder(folder) {}
    ~TestSoundServer()
    {
        if (FServer.state() == QProcess::NotRunning)
            return;
        FServer.terminate();
        if (!FServer.waitForFinished(10000)) {
            FServer.kill();
            FServer.waitForFinished(5000);
        }
    }

    // Empty when it serves at Socket(), else why it could not be started.
    QString Start()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"HOME", "XDG_RUNTIME_DIR", "PULSE_RUNTIME_PATH"}) {
            const QString path = FFolder + QLatin1Char('/') + QString::fromLatin1(name);
            if (!QDir().mkpath(path))
                return QStringLiteral("cannot create ") + path;
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            env.insert(QString::fromLatin1(name), path);
        }
        env.insert(QStringLiteral("PIPEWIRE_RUNTIME_DIR"), env.value(QStringLiteral("XDG_RUNTIME_DIR")));
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        env.remove(QStringLiteral("PULSE_SERVER"));
        FServer.setProcessEnvironment(env);
        FServer.setProcessChannelMode(QProcess::MergedChannels);
        // The server goes with the test, however the test ends (killed after its time limit,
        // or crashed), not only through the destructor.
        FServer.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });

        // DWELL_SOUND_SERVER=pipewire tries PipeWire where both are installed.
        const bool pipeWireAsked = qEnvironmentVariable("DWELL_SOUND_SERVER") == QLatin1String("pipewire");
        if (Installed("pulseaudio") && !pipeWireAsked) {
            FName = QStringLiteral("pulseaudio");
            FSocket = FFolder + QStringLiteral("/native");
            FServer.start(QStringLiteral("pulseaudio"),
                          {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                           QStringLiteral("--disable-shm=yes"), QStringLiteral("--log-target=stderr"),
                           QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=dwelltest"),
                           QStringLiteral("-L"),
                           QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=%1").arg(FSocket)});
        } else if (Installed("pipewire") && Installed("pipewire-pulse") && Installed("wireplumber")
                   && Installed("dbus-daemon") && Installed("pw-cli") && Installed("pw-metadata")) {
            FName = QStringLiteral("PipeWire");
            FSocket = env.value(QStringLiteral("PULSE_RUNTIME_PATH")) + QStringLiteral("/native");
            FServer.start(QStringLiteral("sh"), {QStringLiteral("-c"), QString::fromLatin1(PipeWireServer)});
        } else {
            return QStringLiteral("neither pulseaudio nor PipeWire with pipewire-pulse and wireplumber (and "
                                  "dbus-daemon) is installed");
        }
        if (!FServer.waitForStarted(10000))
            return FName + QStringLiteral(" could not be run: ") + FServer.errorString();
        if (!QTest::qWaitFor([&] { return QFileInfo::exists(FSocket) || FServer.state() == QProcess::NotRunning; }, 15000)
            || FServer.state() != QProcess::Running)
            return FName + QStringLiteral(" did not start: ") + QString::fromLocal8Bit(FServer.readAll());
        if (FName == QLatin1String("PipeWire")) {
            // The silent output; the session manager makes it the default one.
            if (Tool(env, QStringLiteral("pw-cli"),
                     {QStringLiteral("create-node"), QStringLiteral("adapter"),
                      QStringLiteral("{ factory.name=support.null-audio-sink node.name=dwelltest "
                                     "media.class=Audio/Sink object.linger=true audio.position=[FL FR] }")})
                    .isNull())
                return QStringLiteral("PipeWire's silent output could not be made");
            if (!QTest::qWaitFor([&] {
                    return Tool(env, QStringLiteral("pw-metadata"), {QStringLiteral("0"), QStringLiteral("default.audio.sink")})
                        .contains("dwelltest");
                }, 10000))
                return QStringLiteral("PipeWire's session manager did not make the silent output the default: ")
                    + QString::fromLocal8Bit(FServer.readAll());
        }
        return QString();
    }

    const QString &Socket() const { return FSocket; }

private:
    // The output of a tool run against the server; null when it failed.
    static QByteArray Tool(const QProcessEnvironment &env, const QString &program, const QStringList &arguments)
    {
        QProcess tool;
        tool.setProcessEnvironment(env);
        tool.start(program, arguments);
        if (!tool.waitForFinished(10000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
            return QByteArray();
        const QByteArray out = tool.readAllStandardOutput();
        return out.isNull() ? QByteArray("") : out;
    }

    QString FFolder;
    QString FName;
    QString FSocket;
    QProcess FServer;
};

void ChildChecks()
{
    ASSERT_FALSE(QMediaDevices::defaultAudioOutput().isNull()) << "the test's sound server is not seen";
    const QString withSound = VideoClips::Clip(QStringLiteral("mjpeg"), 320, 240, 3.0, true);
    const QString silent = VideoClips::Clip(QStringLiteral("mjpeg"), 320, 240, 3.0);
    ASSERT_FALSE(withSound.isEmpty());
    ASSERT_FALSE(silent.isEmpty());

    TVideoFrm frm;
    bool ran = false;
    QTimer::singleShot(0, &frm, [&] {
        ran = true;
        QAudioSink *sink = frm.AudioSink();
        ASSERT_NE(sink, nullptr) << "a video with sound plays without it";
        ASSERT_TRUE(QTest::qWaitFor([&] { return sink->processedUSecs() > 300000; }, 5000))
            << "the sound does not flow; error " << sink->error();
        EXPECT_EQ(sink->state(), QAudio::ActiveState);

        frm.ECStop->OnStare(ControlUnit);
        EXPECT_EQ(sink->state(), QAudio::SuspendedState);
        const qint64 pausedAt = sink->processedUSecs();
        QTest::qWait(300); // the pause itself
        EXPECT_LT(sink->processedUSecs() - pausedAt, 50000) << "the sound goes on during the pause";

        frm.ECPlay->OnStare(ControlUnit);
        EXPECT_EQ(sink->state(), QAudio::ActiveState);
        EXPECT_TRUE(QTest::qWaitFor([&] { return sink->processedUSecs() > pausedAt + 300000; }, 5000))
            << "the sound does not go on after the pause";
        frm.ECExit->OnStare(ControlUnit);
        EXPECT_EQ(frm.AudioSink(), nullptr);
    });
    EXPECT_TRUE(frm.Execute(withSound));
    EXPECT_TRUE(ran);

    // The sound goes on to its end after the last picture, not cut off with it.
    const QString shortClip = VideoClips::Clip(QStringLiteral("mjpeg"), 176, 144, 1.0, true);
    QTimer::singleShot(0, &frm, [&] {
        ASSERT_TRUE(QTest::qWaitFor([&] { return frm.AtEnd(); }, 5000));
        QAudioSink *sink = frm.AudioSink();
        ASSERT_NE(sink, nullptr) << "the sound is dropped with the last picture";
        EXPECT_TRUE(QTest::qWaitFor([&] { return sink->processedUSecs() >= 950000; }, 5000))
            << "only " << sink->processedUSecs() << " us of the 1 s of sound reached the output";
        frm.ECExit->OnStare(ControlUnit);
    });
    EXPECT_TRUE(frm.Execute(shortClip));

    // A video without sound needs no output even where one exists.
    QTimer::singleShot(0, &frm, [&] {
        EXPECT_EQ(frm.AudioSink(), nullptr);
        EXPECT_TRUE(frm.Playing());
        frm.ECExit->OnStare(ControlUnit);
    });
    EXPECT_TRUE(frm.Execute(silent));
}

} // namespace

TEST(VideoSound, PlaysPausesAndStopsOnTheDefaultOutput)
{
    SKIP_WITHOUT_FFMPEG();
    if (qEnvironmentVariableIsSet(ChildMark)) {
        ChildChecks();
        return;
    }

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TestSoundServer server(dir.path());
    const QString problem = server.Start();
    if (!problem.isEmpty())
        GTEST_SKIP() << "no sound server to play to could be started: " << problem.toStdString();

    QProcess child;
    QProcessEnvironment childEnv = QProcessEnvironment::systemEnvironment();
    childEnv.insert(QString::fromLatin1(ChildMark), QStringLiteral("1"));
    childEnv.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + server.Socket());
    childEnv.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(childEnv);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Set before the start, or the child would not get it.
    child.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=VideoSound.PlaysPausesAndStopsOnTheDefaultOutput")});
    const bool inTime = child.waitForFinished(120000);
    if (!inTime)
        child.kill();
    child.waitForFinished(5000);
    const QString childOutput = QString::fromLocal8Bit(child.readAll());
    // How it ended tells a crash (and its signal) from a hang.
    std::string ended = "exited with code " + std::to_string(child.exitCode());
    if (!inTime)
        ended = "was killed after 120 s without an end";
    else if (child.exitStatus() == QProcess::CrashExit)
        ended = "crashed with signal " + std::to_string(child.exitCode()) + " (" + strsignal(child.exitCode()) + ")";
    EXPECT_TRUE(inTime && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0)
        << "the checks' process " << ended << ":\n" << childOutput.toStdString();
    EXPECT_TRUE(childOutput.contains(QStringLiteral("[  PASSED  ] 1 test"))) << childOutput.toStdString();
}
