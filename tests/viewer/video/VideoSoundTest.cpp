#include "TControlUnit.h"
#include "TECButton.h"
#include "TVideoFrm.h"
#include "VideoClips.h"

#include <QAudioSink>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMediaDevices>
#include <QProcess>
#include <QTest>
#include <QTimer>

// The sound path needs a real sound output. The test starts a sound server of its own with
// one silent output and runs its checks in a child process pointed at that server: the
// process's audio back end connects once, so it cannot be pointed elsewhere afterwards.

namespace {

constexpr char ChildMark[] = "DWELL_VIDEO_SOUND_CHILD";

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
    if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty())
        GTEST_SKIP() << "the pulseaudio sound server is not installed (Debian package pulseaudio), so "
                        "there is no sound output to play to";

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString socket = dir.filePath(QStringLiteral("native"));
    QProcessEnvironment serverEnv = QProcessEnvironment::systemEnvironment();
    for (const char *folder : {"HOME", "XDG_RUNTIME_DIR", "PULSE_RUNTIME_PATH"}) {
        const QString path = dir.filePath(QString::fromLatin1(folder));
        ASSERT_TRUE(QDir().mkpath(path));
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        serverEnv.insert(QString::fromLatin1(folder), path);
    }
    QProcess server;
    server.setProcessEnvironment(serverEnv);
    server.setProcessChannelMode(QProcess::MergedChannels);
    server.start(QStringLiteral("pulseaudio"),
                 {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                  QStringLiteral("--disable-shm=yes"), QStringLiteral("--log-target=stderr"),
                  QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=dwelltest"),
                  QStringLiteral("-L"), QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=%1").arg(socket)});
    ASSERT_TRUE(server.waitForStarted(10000));
    const bool up = QTest::qWaitFor([&] { return QFileInfo::exists(socket) || server.state() == QProcess::NotRunning; }, 10000)
        && server.state() == QProcess::Running;

    QString childOutput;
    int childExit = -1;
    if (up) {
        QProcess child;
        QProcessEnvironment childEnv = QProcessEnvironment::systemEnvironment();
        childEnv.insert(QString::fromLatin1(ChildMark), QStringLiteral("1"));
        childEnv.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + socket);
        childEnv.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(childEnv);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=VideoSound.PlaysPausesAndStopsOnTheDefaultOutput")});
        if (!child.waitForFinished(120000))
            child.kill();
        child.waitForFinished(5000);
        childOutput = QString::fromLocal8Bit(child.readAll());
        childExit = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    }
    server.terminate();
    if (!server.waitForFinished(5000)) {
        server.kill();
        server.waitForFinished(5000);
    }
    ASSERT_TRUE(up) << "the sound server did not start: " << server.readAll().toStdString();
    EXPECT_EQ(childExit, 0) << childOutput.toStdString();
    EXPECT_TRUE(childOutput.contains(QStringLiteral("[  PASSED  ] 1 test"))) << childOutput.toStdString();
}
