#pragma once

#include "SpawnedProcess.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <memory>

// Small AVI clips made with the ffmpeg tool, once per test program and kept in one temporary
// folder. Every clip runs at 10 pictures a second: its first half shows red on the left and
// blue on the right, its second half solid yellow.
class VideoClips {
public:
    static constexpr int Rate = 10;

    static bool HaveTool() { return !QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty(); }

    // The clip's file name; empty (with a test failure) when ffmpeg refused to make it.
    // `seconds` is the whole length; `sound` adds a 440 Hz tone as 16-bit PCM at 22050 Hz.
    static QString Clip(const QString &codec, int width, int height, double seconds = 1.0, bool sound = false)
    {
        const QString name = QStringLiteral("%1_%2x%3_%4%5.avi")
                                 .arg(codec)
                                 .arg(width)
                                 .arg(height)
                                 .arg(int(seconds * 1000))
                                 .arg(sound ? QStringLiteral("_sound") : QString());
        auto &made = Made();
        if (auto it = made.find(name); it != made.end())
            return it->second;
        const QString half = QString::number(seconds / 2);
        const QString size = QStringLiteral("%1x%2").arg(width).arg(height);
        QStringList args{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                         QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                         QStringLiteral("color=c=red:s=%1:r=%2:d=%3,drawbox=x=%4:y=0:w=%4:h=%5:color=blue:t=fill")
                             .arg(size).arg(Rate).arg(half).arg(width / 2).arg(height),
                         QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                         QStringLiteral("color=c=yellow:s=%1:r=%2:d=%3").arg(size).arg(Rate).arg(half)};
        if (sound)
            args << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
                 << QStringLiteral("sine=frequency=440:sample_rate=22050:duration=%1").arg(seconds);
        args << QStringLiteral("-filter_complex") << QStringLiteral("[0:v][1:v]concat=n=2:v=1:a=0[v]")
             << QStringLiteral("-map") << QStringLiteral("[v]");
        if (sound)
            args << QStringLiteral("-map") << QStringLiteral("2:a") << QStringLiteral("-c:a") << QStringLiteral("pcm_s16le");
        args << QStringLiteral("-c:v") << codec << QStringLiteral("-q:v") << QStringLiteral("3");
        const QString path = Folder().filePath(name);
        args << path;
        QString errors;
        const bool ok = RunFfmpeg(args, errors) && QFile::exists(path);
        EXPECT_TRUE(ok) << "ffmpeg could not make " << name.toStdString() << ": " << errors.toStdString();
        made[name] = ok ? path : QString();
        return made[name];
    }

    // A file of the given bytes in the clip folder.
    static QString Write(const QString &name, const QByteArray &data)
    {
        const QString path = Folder().filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(data);
        return path;
    }

    // Runs ffmpeg to its end; `errors` gets what it wrote.
    static bool RunFfmpeg(const QStringList &args, QString &errors)
    {
        QByteArray output;
        const bool ran = SpawnedProcess::Run(QStringLiteral("ffmpeg"), args, 60000, &output);
        errors = QString::fromLocal8Bit(output);
        return ran;
    }

    static QByteArray Read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static QDir Folder()
    {
        static QTemporaryDir dir;
        return QDir(dir.path());
    }

private:
    static std::map<QString, QString> &Made()
    {
        static std::map<QString, QString> made;
        return made;
    }
};

// Compression blurs colours a little; this is close enough to tell red, blue and yellow apart.
inline bool Near(QColor seen, QColor want, int tolerance = 48)
{
    return std::abs(seen.red() - want.red()) <= tolerance && std::abs(seen.green() - want.green()) <= tolerance
        && std::abs(seen.blue() - want.blue()) <= tolerance;
}

inline std::string Describe(QColor c)
{
    return QStringLiteral("(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue()).toStdString();
}

#define SKIP_WITHOUT_FFMPEG()                                                                            \
    do {                                                                                                 \
        if (!VideoClips::HaveTool())                                                                     \
            GTEST_SKIP() << "the ffmpeg tool is not installed, so no test clips can be made "           \
                            "(install the Debian package ffmpeg)";                                       \
    } while (0)
