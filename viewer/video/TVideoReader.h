#pragma once

#include "TVideoDecoder.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

// Runs an opened decoder on a thread of its own, a few pictures ahead of the one shown, so
// that decoding never holds up the window's buttons. The window takes pictures and sound
// from here; destroying the reader stops and joins the thread promptly.
class TVideoReader {
public:
    explicit TVideoReader(std::unique_ptr<TVideoDecoder> decoder, int ahead = 6);
    ~TVideoReader();
    TVideoReader(const TVideoReader &) = delete;
    TVideoReader &operator=(const TVideoReader &) = delete;

    // The last picture due at `time` (ms), skipping those that are already late; nullopt
    // when none is due yet or none is decoded yet.
    std::optional<TVideoDecoder::Frame> TakeDue(qint64 time);
    // Time of the next decoded picture, if one is ready.
    std::optional<qint64> NextTime() const;
    // Up to maxBytes of the sound decoded so far.
    QByteArray TakeAudio(qsizetype maxBytes);
    // Pictures decoded and waiting.
    int Queued() const;
    // True once the decoder has ended and every picture has been taken.
    bool Finished() const;
    // Blocks until a picture is ready or the video has ended; for tests and start-up.
    bool WaitForFrame(int timeoutMs) const;

private:
    void Run();

    std::unique_ptr<TVideoDecoder> FDecoder;
    const size_t FAhead;
    mutable std::mutex FLock;
    mutable std::condition_variable FChanged;
    std::deque<TVideoDecoder::Frame> FFrames;
    QByteArray FAudio;
    bool FEnded = false;
    bool FStop = false;
    std::thread FThread;
};
