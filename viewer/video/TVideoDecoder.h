#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <atomic>

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;
struct SwrContext;

// The sound format the decoder resamples to: interleaved samples of one of these kinds.
struct TAudioOut {
    enum Kind { U8, S16, S32, Float };
    int SampleRate = 0; // 0: no sound wanted
    int Channels = 0;
    Kind Sample = S16;
    int BytesPerFrame() const;
};

// Decodes one video file with FFmpeg, frame by frame and on the caller's thread: every call
// to NextFrame reads on until the next picture is complete. Sound met on the way is resampled
// to the asked format and collected for TakeAudio. Not thread-safe except Abort.
class TVideoDecoder {
public:
    struct Frame {
        QImage Image; // Format_RGB32
        qint64 Time = 0; // presentation time in ms from the start of the video
    };

    TVideoDecoder();
    ~TVideoDecoder();
    TVideoDecoder(const TVideoDecoder &) = delete;
    TVideoDecoder &operator=(const TVideoDecoder &) = delete;

    // Opens FileName and decodes its first picture, so that a file that opens but holds no
    // picture fails here. On failure ErrorText says why, in words for the user.
    bool Open(const QString &FileName, const TAudioOut &audio = TAudioOut());
    QString ErrorText() const { return FError; }

    // The picture's size as stored in the file; valid after a successful Open.
    QSize NaturalSize() const { return FNaturalSize; }
    bool HasAudio() const { return FAudioCodec != nullptr; }
    // Time between two pictures in ms as the file states it (40 when it states none).
    qint64 FrameInterval() const { return FFrameInterval; }

    // The next picture in file order; false at the end of the video or after Abort.
    bool NextFrame(Frame &frame);
    // The sound decoded so far and not yet taken, in the format given to Open.
    QByteArray TakeAudio();

    // Makes a blocked read return and every later call fail; callable from any thread.
    void Abort() { FAborted = true; }

private:
    bool Fail(const QString &text);
    bool ReceivePicture(Frame &frame);
    void DecodeAudio(AVPacket *packet);
    bool ConvertPicture(Frame &frame);
    void Close();
    static int Interrupt(void *self);

    AVFormatContext *FFormat = nullptr;
    AVCodecContext *FVideoCodec = nullptr;
    AVCodecContext *FAudioCodec = nullptr;
    AVFrame *FFrame = nullptr;
    AVPacket *FPacket = nullptr;
    SwsContext *FScaler = nullptr;
    SwrContext *FResampler = nullptr;
    int FVideoStream = -1;
    int FAudioStream = -1;
    TAudioOut FAudioOut;
    QByteArray FAudio;
    QSize FNaturalSize;
    qint64 FFrameInterval = 40;
    qint64 FLastTime = -1;
    qint64 FStartTime = 0;
    bool FInputEnded = false;
    bool FHasFirst = false;
    Frame FFirst;
    QString FError;
    std::atomic<bool> FAborted{false};
};
