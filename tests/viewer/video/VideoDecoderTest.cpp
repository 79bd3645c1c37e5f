/*
 * Runs short ffmpeg-made clips through the video decoder, and through the reader that queues its
 * pictures on a thread. Decoder tests open a file, pull pictures until none is left and, where
 * sound was asked for, collect it along the way. Reader tests hand over an already opened decoder
 * and take pictures by their due time. The expected counts, times and colours follow from the
 * clips' fixed pattern of 10 pictures a second, red and blue first and yellow after. Clips are
 * cached for the whole run and shared between tests, and each test skips itself when ffmpeg is not
 * found.
 */
#include "TVideoDecoder.h"
#include "TVideoReader.h"
#include "VideoClips.h"

#include <QTest>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The limit of 1000 keeps a decoder that never reports its end from hanging the test; the
// one-second clips hold only 10 pictures.
std::vector<TVideoDecoder::Frame> DecodeAll(TVideoDecoder &decoder)
{
    std::vector<TVideoDecoder::Frame> frames;
    TVideoDecoder::Frame frame;
    while (frames.size() < 1000 && decoder.NextFrame(frame))
        frames.push_back(frame);
    return frames;
}

// The fractions must stay below 1, since 1.0 would land one pixel past the edge. On a picture 176
// wide, 0.75 gives column 132.
QColor At(const QImage &image, double fx, double fy)
{
    return image.pixelColor(int(image.width() * fx), int(image.height() * fy));
}

} // namespace

struct CodecCase {
    const char *codec;
    int width, height;
};

class VideoDecoderCodecs : public ::testing::TestWithParam<CodecCase> {};

// Every picture arrives in order, with its time, at the file's size, the right way round.
TEST_P(VideoDecoderCodecs, ReadsSizeAndEveryPictureInOrder)
{
    // GTEST_SKIP returns from the function it stands in, so the macro has to be used in the test
    // body itself and not in a helper.
    SKIP_WITHOUT_FFMPEG();
    const CodecCase c = GetParam();
    const QString clip = VideoClips::Clip(QString::fromLatin1(c.codec), c.width, c.height);
    // Clip has already reported ffmpeg's errors when it returns an empty name; stopping here
    // avoids a second, misleading failure from Open.
    ASSERT_FALSE(clip.isEmpty());

    TVideoDecoder decoder;
    ASSERT_TRUE(decoder.Open(clip)) << decoder.ErrorText().toStdString();
    EXPECT_EQ(decoder.NaturalSize(), QSize(c.width, c.height));
    EXPECT_EQ(decoder.FrameInterval(), 1000 / VideoClips::Rate);
    EXPECT_FALSE(decoder.HasAudio());

    const auto frames = DecodeAll(decoder);
    // The count must be exact before going on, because front and back below need at least one
    // picture.
    ASSERT_EQ(frames.size(), size_t(VideoClips::Rate));
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].Time, qint64(i) * 1000 / VideoClips::Rate) << "picture " << i;
        EXPECT_EQ(frames[i].Image.size(), QSize(c.width, c.height)) << "picture " << i;
    }
    const QImage &first = frames.front().Image;
    // The sample points lie in the middle of each half, away from the blurred edge: at width 176
    // they are columns 44 and 132, with the edge at 88.
    EXPECT_TRUE(Near(At(first, 0.25, 0.5), Qt::red)) << Describe(At(first, 0.25, 0.5));
    EXPECT_TRUE(Near(At(first, 0.75, 0.5), Qt::blue)) << Describe(At(first, 0.75, 0.5));
    EXPECT_TRUE(Near(At(first, 0.25, 0.1), Qt::red)) << "top rows: " << Describe(At(first, 0.25, 0.1));
    EXPECT_TRUE(Near(At(first, 0.75, 0.9), Qt::blue)) << "bottom rows: " << Describe(At(first, 0.75, 0.9));
    // The last picture, number 9, belongs to the yellow half that starts at number 5.
    const QImage &last = frames.back().Image;
    EXPECT_TRUE(Near(At(last, 0.5, 0.5), Qt::yellow)) << Describe(At(last, 0.5, 0.5));

    // DecodeAll has already met the end once, so this asks again: the end has to stay the end.
    TVideoDecoder::Frame after;
    EXPECT_FALSE(decoder.NextFrame(after)) << "a picture after the end";
}

// The size 174 x 130 needs 11 by 9 blocks, or 176 x 144 pixels, so the size check in the test
// fails if the padding is left on.
INSTANTIATE_TEST_SUITE_P(Codecs, VideoDecoderCodecs,
                         ::testing::Values(CodecCase{"mjpeg", 176, 144}, CodecCase{"mpeg4", 320, 240},
                                           CodecCase{"msmpeg4v2", 320, 240}, CodecCase{"msmpeg4", 352, 288},
                                           // Not a whole number of 16 x 16 blocks: the decoder crops its padded rows.
                                           CodecCase{"mjpeg", 174, 130}),
                         [](const auto &info) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique; the size tells the two mjpeg cases apart.
                             return std::string(info.param.codec) + "_" + std::to_string(info.param.width) + "x"
                                 + std::to_string(info.param.height);
                         });

struct AudioCase {
    const char *name;
    TAudioOut out;
    // The sample value that counts as full loudness, 32768 for 16-bit and 1.0 for float, so that
    // peaks of both kinds compare as fractions.
    double fullScale;
    double peak; // of full scale
};

class VideoDecoderSound : public ::testing::TestWithParam<AudioCase> {};

// The tone comes out as long as the clip, at the asked rate and sample kind, and as loud as
// it went in (lavfi's sine has an amplitude of 1/8 of full scale; spread over two channels
// each gets 3 dB less).
TEST_P(VideoDecoderSound, ResamplesToTheAskedFormat)
{
    SKIP_WITHOUT_FFMPEG();
    const AudioCase c = GetParam();
    const QString clip = VideoClips::Clip(QStringLiteral("mjpeg"), 176, 144, 1.0, true);
    ASSERT_FALSE(clip.isEmpty());

    TVideoDecoder decoder;
    ASSERT_TRUE(decoder.Open(clip, c.out)) << decoder.ErrorText().toStdString();
    EXPECT_TRUE(decoder.HasAudio());
    QByteArray sound;
    TVideoDecoder::Frame frame;
    int pictures = 0;
    // Sound is taken after every picture and once more after the end, because some of it may only
    // come out when the decoder looks past the last picture.
    while (decoder.NextFrame(frame)) {
        ++pictures;
        sound += decoder.TakeAudio();
    }
    sound += decoder.TakeAudio();
    EXPECT_EQ(pictures, VideoClips::Rate) << "sound must not cost pictures";

    const qsizetype frameBytes = c.out.BytesPerFrame();
    // A partial frame would mean lost bytes and would make the duration and the sample loop below
    // meaningless.
    ASSERT_EQ(sound.size() % frameBytes, 0);
    const double seconds = double(sound.size() / frameBytes) / c.out.SampleRate;
    // The resampler holds back a few ms at the end.
    EXPECT_NEAR(seconds, 1.0, 0.05);

    double peak = 0;
    // Bytes per frame divided by channels gives bytes per sample, 4 / 2 = 2 for 16-bit stereo, so
    // the count covers the samples of all channels.
    const qsizetype samples = sound.size() / (frameBytes / c.out.Channels);
    for (qsizetype i = 0; i < samples; ++i) {
        double v = 0;
        if (c.out.Sample == TAudioOut::S16) {
            // Copying the bytes out avoids reading them through a pointer of another type, which
            // could break alignment and aliasing rules.
            qint16 s;
            std::memcpy(&s, sound.constData() + i * 2, 2);
            v = s;
        } else {
            float f;
            std::memcpy(&f, sound.constData() + i * 4, 4);
            v = f;
        }
        peak = std::max(peak, std::abs(v));
    }
    // Mono should peak at 0.125, or 4096 in 16-bit; stereo at 0.125 / √2 = 0.0884, about 2897. The
    // tolerance of 0.01 is narrow enough to tell the two apart.
    EXPECT_NEAR(peak / c.fullScale, c.peak, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Formats, VideoDecoderSound,
                         ::testing::Values(AudioCase{"MonoAsStored", {22050, 1, TAudioOut::S16}, 32768.0, 0.125},
                                           AudioCase{"Stereo48k", {48000, 2, TAudioOut::S16}, 32768.0, 0.0884},
                                           AudioCase{"FloatStereo44k", {44100, 2, TAudioOut::Float}, 1.0, 0.0884}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(VideoDecoderSoundOff, NoSoundIsCollectedWhenNoneIsAsked)
{
    SKIP_WITHOUT_FFMPEG();
    const QString clip = VideoClips::Clip(QStringLiteral("mjpeg"), 176, 144, 1.0, true);
    ASSERT_FALSE(clip.isEmpty());
    TVideoDecoder decoder;
    // The clip does have sound; leaving out the output format is what turns it off.
    ASSERT_TRUE(decoder.Open(clip));
    EXPECT_FALSE(decoder.HasAudio());
    EXPECT_EQ(DecodeAll(decoder).size(), size_t(VideoClips::Rate));
    EXPECT_TRUE(decoder.TakeAudio().isEmpty());
}

// Files that cannot be played fail at Open with a reason for the user, and never crash.
struct BrokenCase {
    const char *name;
    // Called inside the test body, after the skip check, so no file is made while the case table
    // is being built.
    std::function<QString()> make;
    // Matched as a part of the error text, so rewording a message for the user means changing it
    // here too.
    const char *reason;
};

class VideoDecoderBroken : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(VideoDecoderBroken, FailsToOpenWithAReason)
{
    SKIP_WITHOUT_FFMPEG();
    const BrokenCase c = GetParam();
    const QString file = c.make();
    TVideoDecoder decoder;
    EXPECT_FALSE(decoder.Open(file));
    EXPECT_TRUE(decoder.ErrorText().contains(QString::fromLatin1(c.reason)))
        << "reason given: " << decoder.ErrorText().toStdString();
    // Asking for a picture after a failed Open must simply return false.
    TVideoDecoder::Frame frame;
    EXPECT_FALSE(decoder.NextFrame(frame));
}

namespace {

QString Good()
{
    return VideoClips::Clip(QStringLiteral("mjpeg"), 176, 144);
}

// The clip cut `keep` bytes after the start of its picture data.
QString CutAfterMovi(const char *name, int keep)
{
    const QByteArray whole = VideoClips::Read(Good());
    // The offset is that of the marker's first letter, so `keep` includes its four letters: 100
    // leaves 96 bytes of what follows, too little for a picture.
    const qsizetype movi = whole.indexOf("movi");
    EXPECT_GT(movi, 0);
    return VideoClips::Write(QString::fromLatin1(name), whole.left(movi + keep));
}

} // namespace

INSTANTIATE_TEST_SUITE_P(
    Files, VideoDecoderBroken,
    ::testing::Values(
        BrokenCase{"Missing", [] { return VideoClips::Folder().filePath(QStringLiteral("gone.avi")); },
                   "missing"},
        BrokenCase{"Folder", [] { return VideoClips::Folder().path(); }, "cannot be read"},
        BrokenCase{"Empty", [] { return VideoClips::Write(QStringLiteral("empty.avi"), QByteArray()); },
                   "not a video"},
        BrokenCase{"Text",
                   [] { return VideoClips::Write(QStringLiteral("text.avi"), QByteArray("Just a note, not a video.\n").repeated(50)); },
                   "not a video"},
        BrokenCase{"CutInHeader", [] { return VideoClips::Write(QStringLiteral("header.avi"), VideoClips::Read(Good()).left(600)); },
                   "not a video"},
        BrokenCase{"CutBeforeFirstPicture", [] { return CutAfterMovi("nopicture.avi", 100); }, "incomplete"},
        BrokenCase{"SoundOnly",
                   [] {
                       // The explicit wav format overrides the .avi ending, so this is a playable
                       // sound file under a video's name.
                       const QString wav = VideoClips::Folder().filePath(QStringLiteral("tone.avi"));
                       QString errors;
                       EXPECT_TRUE(VideoClips::RunFfmpeg({QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                                                          QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                                          QStringLiteral("sine=duration=0.5"), QStringLiteral("-f"),
                                                          QStringLiteral("wav"), wav},
                                                         errors))
                           << errors.toStdString();
                       return wav;
                   },
                   "no pictures"}),
    [](const auto &info) { return std::string(info.param.name); });

// A file cut in the middle plays the pictures it still holds, then ends cleanly.
TEST(VideoDecoderTruncated, PlaysWhatIsLeftThenEnds)
{
    SKIP_WITHOUT_FFMPEG();
    const QByteArray whole = VideoClips::Read(VideoClips::Clip(QStringLiteral("mjpeg"), 320, 240));
    const qsizetype movi = whole.indexOf("movi");
    ASSERT_GT(movi, 0);
    // Keeps the whole header and half of the rest: with the marker at 5000 in a file of 65000
    // bytes, 35000 remain. The index that AVI stores after the pictures is lost too.
    const QString cut = VideoClips::Write(QStringLiteral("half.avi"), whole.left(movi + (whole.size() - movi) / 2));
    TVideoDecoder decoder;
    ASSERT_TRUE(decoder.Open(cut)) << decoder.ErrorText().toStdString();
    const auto frames = DecodeAll(decoder);
    // How many pictures survive depends on their compressed sizes, so only a range is checked.
    EXPECT_GE(frames.size(), 2u);
    EXPECT_LT(frames.size(), size_t(VideoClips::Rate));
}

TEST(VideoReader, HandsOverEveryPictureInOrderThenFinishes)
{
    SKIP_WITHOUT_FFMPEG();
    auto decoder = std::make_unique<TVideoDecoder>();
    ASSERT_TRUE(decoder->Open(Good()));
    // The reader takes over the opened decoder. With room for 3 of the 10 pictures, its thread has
    // to wait and resume as pictures are taken.
    TVideoReader reader(std::move(decoder), 3);
    std::vector<qint64> times;
    // Each step is one picture's length, so one new picture falls due per round; the limit of 2000
    // ends the loop if the reader never finishes.
    for (qint64 t = 0; t < 2000 && !reader.Finished(); t += 1000 / VideoClips::Rate) {
        ASSERT_TRUE(reader.WaitForFrame(5000)) << "no picture due at " << t;
        auto frame = reader.TakeDue(t);
        ASSERT_TRUE(frame.has_value()) << "nothing due at " << t;
        EXPECT_FALSE(frame->Image.isNull());
        times.push_back(frame->Time);
        // The finish is only known once the decoder has looked past the last picture.
        EXPECT_TRUE(QTest::qWaitFor([&] { return reader.Queued() > 0 || reader.Finished(); }, 5000));
    }
    EXPECT_EQ(times, (std::vector<qint64>{0, 100, 200, 300, 400, 500, 600, 700, 800, 900}));
    EXPECT_TRUE(reader.Finished());
}

TEST(VideoReader, SkipsLatePicturesAndKeepsTheRest)
{
    SKIP_WITHOUT_FFMPEG();
    auto decoder = std::make_unique<TVideoDecoder>();
    ASSERT_TRUE(decoder->Open(Good()));
    TVideoReader reader(std::move(decoder), 6);
    // Waiting for a full queue, times 0 to 500, makes the outcome independent of decoding speed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return reader.Queued() == 6; }, 5000));
    EXPECT_FALSE(reader.TakeDue(-1).has_value()) << "nothing is due before the start";
    // Pictures 0 to 400 are all due at 450; the newest is returned, the four before it are
    // dropped, and 500 stays queued.
    const auto frame = reader.TakeDue(450);
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->Time, 400);
    EXPECT_EQ(reader.NextTime(), std::optional<qint64>(500));
}

// Destroying the reader must stop its thread whether it is decoding, waiting for room or done.
TEST(VideoReader, StopsPromptlyInEveryState)
{
    SKIP_WITHOUT_FFMPEG();
    // Ten seconds make 100 pictures against room for 4, so the queue fills long before the clip
    // ends.
    const QString longClip = VideoClips::Clip(QStringLiteral("mpeg4"), 320, 240, 10.0);
    ASSERT_FALSE(longClip.isEmpty());
    for (int waitMs : {0, 30, 500}) {
        auto decoder = std::make_unique<TVideoDecoder>();
        ASSERT_TRUE(decoder->Open(longClip));
        // Declared inside the loop, so the reader is destroyed at the end of each round, after a
        // different wait.
        TVideoReader reader(std::move(decoder), 4);
        QTest::qWait(waitMs);
        // Only the longest wait is sure enough to have filled the queue; after 0 or 30 ms the
        // number may still vary.
        if (waitMs == 500) {
            EXPECT_EQ(reader.Queued(), 4) << "the reader decodes no further ahead than asked";
        }
    }
    // Reaching here at all is the point: a join that never returns hangs the test.
}
