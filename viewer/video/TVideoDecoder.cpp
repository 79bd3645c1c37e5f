#include "TVideoDecoder.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <QFileInfo>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace {

// Larger pictures are refused rather than allocated: no help video comes near this.
constexpr int MaxSide = 8192;

// Room swscale's vector stores need in a picture we hand it: rows start 64 bytes apart at
// least (the widest stores), and the buffer has as many spare bytes after its last row.
constexpr int RowAlign = 64;
constexpr size_t TailPadding = 64;

AVSampleFormat ToAv(TAudioOut::Kind kind)
{
    switch (kind) {
    case TAudioOut::U8: return AV_SAMPLE_FMT_U8;
    case TAudioOut::S32: return AV_SAMPLE_FMT_S32;
    case TAudioOut::Float: return AV_SAMPLE_FMT_FLT;
    case TAudioOut::S16: break;
    }
    return AV_SAMPLE_FMT_S16;
}

qint64 ToMs(int64_t value, AVRational base)
{
    return av_rescale_q(value, base, AVRational{1, 1000});
}

} // namespace

int TAudioOut::BytesPerFrame() const
{
    return Channels * av_get_bytes_per_sample(ToAv(Sample));
}

TVideoDecoder::TVideoDecoder()
{
    // Damaged files are reported to the user; FFmpeg's own notes on them would only clutter
    // the terminal.
    static const bool quiet = [] {
        av_log_set_level(AV_LOG_QUIET);
        return true;
    }();
    (void)quiet;
}

TVideoDecoder::~TVideoDecoder()
{
    Close();
}

void TVideoDecoder::Close()
{
    sws_freeContext(FScaler);
    FScaler = nullptr;
    swr_free(&FResampler);
    av_packet_free(&FPacket);
    av_frame_free(&FFrame);
    avcodec_free_context(&FVideoCodec);
    avcodec_free_context(&FAudioCodec);
    avformat_close_input(&FFormat);
}

bool TVideoDecoder::Fail(const QString &text)
{
    FError = text;
    Close();
    return false;
}

int TVideoDecoder::Interrupt(void *self)
{
    return static_cast<TVideoDecoder *>(self)->FAborted ? 1 : 0;
}

bool TVideoDecoder::Open(const QString &FileName, const TAudioOut &audio)
{
    Close();
    FError.clear();
    FAudio.clear();
    FAudioOut = audio;
    FInputEnded = false;
    FHasFirst = false;
    FLastTime = -1;

    const QFileInfo info(FileName);
    if (FileName.isEmpty() || !info.exists())
        return Fail(QCoreApplication::translate("TVideoDecoder", "the file is missing"));
    if (!info.isFile() || !info.isReadable())
        return Fail(QCoreApplication::translate("TVideoDecoder", "it cannot be read"));

    FFormat = avformat_alloc_context();
    if (!FFormat)
        return Fail(QCoreApplication::translate("TVideoDecoder", "not enough memory"));
    FFormat->interrupt_callback.callback = &TVideoDecoder::Interrupt;
    FFormat->interrupt_callback.opaque = this;
    const QByteArray path = QFile::encodeName(FileName);
    if (avformat_open_input(&FFormat, path.constData(), nullptr, nullptr) < 0) {
        FFormat = nullptr; // freed by the failed call
        return Fail(QCoreApplication::translate("TVideoDecoder", "it is not a video"));
    }
    if (avformat_find_stream_info(FFormat, nullptr) < 0)
        return Fail(QCoreApplication::translate("TVideoDecoder", "it is damaged"));

    const AVCodec *videoCodec = nullptr;
    FVideoStream = av_find_best_stream(FFormat, AVMEDIA_TYPE_VIDEO, -1, -1, &videoCodec, 0);
    if (FVideoStream == AVERROR_DECODER_NOT_FOUND)
        return Fail(QCoreApplication::translate("TVideoDecoder", "its format is unknown"));
    if (FVideoStream < 0)
        return Fail(QCoreApplication::translate("TVideoDecoder", "it holds no pictures"));
    AVStream *video = FFormat->streams[FVideoStream];
    const AVCodecParameters *par = video->codecpar;
    if (par->width <= 0 || par->height <= 0 || par->width > MaxSide || par->height > MaxSide)
        return Fail(QCoreApplication::translate("TVideoDecoder", "its size is not usable"));
    FNaturalSize = QSize(par->width, par->height);

    FVideoCodec = avcodec_alloc_context3(videoCodec);
    if (!FVideoCodec || avcodec_parameters_to_context(FVideoCodec, par) < 0
        || avcodec_open2(FVideoCodec, videoCodec, nullptr) < 0)
        return Fail(QCoreApplication::translate("TVideoDecoder", "its format is unknown"));

    const AVRational rate = av_guess_frame_rate(FFormat, video, nullptr);
    if (rate.num > 0 && rate.den > 0)
        FFrameInterval = std::clamp<qint64>(av_rescale(1000, rate.den, rate.num), 1, 10000);
    FStartTime = video->start_time != AV_NOPTS_VALUE ? ToMs(video->start_time, video->time_base) : 0;

    // Sound is a bonus: a file whose sound cannot be decoded still shows its pictures.
    const AVCodec *audioCodec = nullptr;
    if (FAudioOut.SampleRate > 0 && FAudioOut.Channels > 0) {
        FAudioStream = av_find_best_stream(FFormat, AVMEDIA_TYPE_AUDIO, -1, FVideoStream, &audioCodec, 0);
        if (FAudioStream >= 0) {
            FAudioCodec = avcodec_alloc_context3(audioCodec);
            AVChannelLayout outLayout;
            av_channel_layout_default(&outLayout, FAudioOut.Channels);
            bool ok = FAudioCodec
                && avcodec_parameters_to_context(FAudioCodec, FFormat->streams[FAudioStream]->codecpar) >= 0
                && avcodec_open2(FAudioCodec, audioCodec, nullptr) >= 0;
            if (ok) {
                if (FAudioCodec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
                    av_channel_layout_default(&FAudioCodec->ch_layout, FAudioCodec->ch_layout.nb_channels);
                ok = swr_alloc_set_opts2(&FResampler, &outLayout, ToAv(FAudioOut.Sample), FAudioOut.SampleRate,
                                         &FAudioCodec->ch_layout, FAudioCodec->sample_fmt,
                                         FAudioCodec->sample_rate, 0, nullptr) >= 0
                    && swr_init(FResampler) >= 0;
            }
            av_channel_layout_uninit(&outLayout);
            if (!ok) {
                avcodec_free_context(&FAudioCodec);
                swr_free(&FResampler);
            }
        }
    }
    if (!FAudioCodec)
        FAudioStream = -1;

    FFrame = av_frame_alloc();
    FPacket = av_packet_alloc();
    if (!FFrame || !FPacket)
        return Fail(QCoreApplication::translate("TVideoDecoder", "not enough memory"));

    // A file cut short after its header opens fine but has nothing to show.
    if (!NextFrame(FFirst)) {
        if (!FError.isEmpty())
            return Fail(FError);
        return Fail(QCoreApplication::translate("TVideoDecoder", "it is incomplete"));
    }
    FHasFirst = true;
    return true;
}

bool TVideoDecoder::NextFrame(Frame &frame)
{
    if (FHasFirst) {
        FHasFirst = false;
        frame = std::move(FFirst);
        FFirst = Frame();
        return true;
    }
    if (!FVideoCodec || FAborted)
        return false;
    for (;;) {
        if (FAborted)
            return false;
        const int got = avcodec_receive_frame(FVideoCodec, FFrame);
        if (got == 0) {
            if (ConvertPicture(frame))
                return true;
            if (!FError.isEmpty())
                return false;
            continue;
        }
        if (got != AVERROR(EAGAIN))
            return false; // drained, or the decoder gave up

        if (FInputEnded)
            return false;
        const int read = av_read_frame(FFormat, FPacket);
        if (read < 0) {
            FInputEnded = true;
            avcodec_send_packet(FVideoCodec, nullptr); // hand out the pictures still held
            if (FAudioCodec)
                DecodeAudio(nullptr); // and the sound
            continue;
        }
        // A packet the file cut short would show as a half-grey picture: skip it.
        if (FPacket->flags & AV_PKT_FLAG_CORRUPT)
            ;
        else if (FPacket->stream_index == FVideoStream)
            avcodec_send_packet(FVideoCodec, FPacket); // a packet the decoder refuses is skipped
        else if (FPacket->stream_index == FAudioStream)
            DecodeAudio(FPacket);
        av_packet_unref(FPacket);
    }
}

bool TVideoDecoder::ConvertPicture(Frame &frame)
{
    const int w = FFrame->width;
    const int h = FFrame->height;
    if (w <= 0 || h <= 0 || w > MaxSide || h > MaxSide) {
        av_frame_unref(FFrame);
        return false;
    }
    FScaler = sws_getCachedContext(FScaler, w, h, static_cast<AVPixelFormat>(FFrame->format), w, h,
                                   AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr);
    // swscale stores whole groups of pixels at once and may run past the end of a row whose
    // width is not a multiple of the group, and so past the end of the last row: its own
    // buffers have aligned rows and spare bytes at the end, and so must ours.
    const qsizetype stride = FFALIGN(qsizetype(w) * 4, RowAlign);
    auto *bits = static_cast<uchar *>(av_malloc(size_t(stride) * size_t(h) + TailPadding));
    QImage image;
    if (bits)
        image = QImage(bits, w, h, stride, QImage::Format_RGB32, [](void *data) { av_free(data); }, bits);
    if (!FScaler || image.isNull()) {
        if (image.isNull())
            av_free(bits);
        av_frame_unref(FFrame);
        FError = QCoreApplication::translate("TVideoDecoder", "not enough memory");
        return false;
    }
    uint8_t *dst[4] = {bits, nullptr, nullptr, nullptr};
    const int dstStride[4] = {static_cast<int>(stride), 0, 0, 0};
    sws_scale(FScaler, FFrame->data, FFrame->linesize, 0, h, dst, dstStride);

    const AVRational base = FFormat->streams[FVideoStream]->time_base;
    const int64_t stamp = FFrame->best_effort_timestamp;
    qint64 time = stamp != AV_NOPTS_VALUE ? ToMs(stamp, base) - FStartTime : FLastTime + FFrameInterval;
    // Pictures never go back in time, or pacing would stall.
    if (FLastTime >= 0 && time < FLastTime)
        time = FLastTime + FFrameInterval;
    FLastTime = std::max<qint64>(0, time);
    frame.Image = std::move(image);
    frame.Time = FLastTime;
    av_frame_unref(FFrame);
    return true;
}

void TVideoDecoder::DecodeAudio(AVPacket *packet)
{
    if (avcodec_send_packet(FAudioCodec, packet) < 0)
        return;
    const int bytesPerFrame = FAudioOut.BytesPerFrame();
    while (avcodec_receive_frame(FAudioCodec, FFrame) == 0) {
        const int room = swr_get_out_samples(FResampler, FFrame->nb_samples);
        if (room > 0) {
            const qsizetype old = FAudio.size();
            FAudio.resize(old + qsizetype(room) * bytesPerFrame);
            uint8_t *out = reinterpret_cast<uint8_t *>(FAudio.data() + old);
            const int made = swr_convert(FResampler, &out, room,
                                         const_cast<const uint8_t **>(FFrame->extended_data), FFrame->nb_samples);
            FAudio.resize(old + qsizetype(qMax(made, 0)) * bytesPerFrame);
        }
        av_frame_unref(FFrame);
    }
}

QByteArray TVideoDecoder::TakeAudio()
{
    QByteArray out;
    out.swap(FAudio);
    return out;
}
