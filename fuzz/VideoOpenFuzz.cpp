// Any bytes handed to the video player as a help video, read by FFmpeg from a file as the
// player reads it: opening ends in a picture or in words for the user, the first pictures
// decode within the size limit, and the sound comes out in whole frames of the asked format.
#include "FuzzTarget.h"
#include "TVideoDecoder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#ifndef DWELL_HELP_DIR
#error "DWELL_HELP_DIR names the shipped help, whose videos are the seeds"
#endif

namespace {

// Pictures taken from one input: enough to pass the first key frame and the decoders' set-up
// without spending the run on one long video.
constexpr int FramesPerInput = 12;

QString InputName()
{
    return QDir::tempPath() + QStringLiteral("/dwell-fuzz-video-%1.avi").arg(getpid());
}

} // namespace

std::vector<QByteArray> FuzzSeeds()
{
    std::vector<QByteArray> seeds;
    const QDir help(QStringLiteral(DWELL_HELP_DIR));
    for (const QString &name : help.entryList({QStringLiteral("*.avi")}, QDir::Files, QDir::Name)) {
        QFile file(help.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            seeds.push_back(file.readAll());
    }
    if (seeds.empty()) {
        std::fprintf(stderr, "no help video in %s\n", DWELL_HELP_DIR);
        std::abort();
    }
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString name = InputName();
    {
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    struct TRemove {
        QString Name;
        ~TRemove() { QFile::remove(Name); }
    } remove{name};

    const TAudioOut audio{44100, 2, TAudioOut::S16};
    TVideoDecoder decoder;
    if (!decoder.Open(name, audio)) {
        if (decoder.ErrorText().isEmpty()) {
            std::fprintf(stderr, "a video that does not open gives no reason\n");
            std::abort();
        }
        return 0;
    }
    const QSize natural = decoder.NaturalSize();
    if (natural.isEmpty()) {
        std::fprintf(stderr, "an opened video has no size\n");
        std::abort();
    }
    TVideoDecoder::Frame frame;
    for (int i = 0; i < FramesPerInput && decoder.NextFrame(frame); ++i) {
        if (frame.Image.isNull() || frame.Image.format() != QImage::Format_RGB32) {
            std::fprintf(stderr, "a decoded picture is empty or not 32-bit\n");
            std::abort();
        }
        if (decoder.TakeAudio().size() % audio.BytesPerFrame() != 0) {
            std::fprintf(stderr, "sound came out in parts of frames\n");
            std::abort();
        }
    }
    return 0;
}
