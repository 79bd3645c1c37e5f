#pragma once

#include "TPixelDelta.h"

#include <QDateTime>
#include <QImage>
#include <QLockFile>
#include <QString>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

// The copy of a picture with unsaved changes that outlives a crash, a kill or a power cut: a
// PNG file in the user's state folder with the picture's file name and the time in it. The
// file is there exactly while the picture holds changes no file has (a few seconds behind).
//
// Each running program has a slot of its own (picture-N.png), held by a lock file beside it;
// a program that starts takes over the slot of one that is no longer running, and with it
// the copy that program left. What the window thread hands over is cheap: a change is the
// history's own step, shared; a worker thread keeps a mirror of the picture, brings it up to
// date, and writes it to a temporary file that is renamed over the copy (so a copy is always
// whole), at most Quiet after the last change and MaxDelay after the first one not written.
class TKeptCopy {
public:
    struct TFound {
        QImage Picture;
        QString FileName;
        QDateTime Time;
    };

    // Takes a slot in folder (made if missing). Without one (the folder cannot be made, every
    // lock taken) it keeps nothing: IsActive is false and every call does nothing.
    explicit TKeptCopy(const QString &folder = DefaultFolder());
    ~TKeptCopy();
    TKeptCopy(const TKeptCopy &) = delete;
    TKeptCopy &operator=(const TKeptCopy &) = delete;

    // $XDG_STATE_HOME/dwellpaint, else ~/.local/state/dwellpaint.
    static QString DefaultFolder();

    bool IsActive() const { return FLock != nullptr && !FHandedOver; }
    // The slot's file.
    QString FilePath() const { return FPath; }
    // The copy a program that ended without saving or discarding left in the slot taken;
    // given once.
    std::optional<TFound> TakeFound() { return std::exchange(FFound, std::nullopt); }

    // The picture as a whole (new, opened, brought back). The window thread copies it.
    void Reset(const QImage &picture, const QString &fileName, bool changed);
    // A new white picture of that size: the worker makes it, the window thread copies nothing.
    void ResetWhite(QSize size, const QString &fileName, bool changed);
    // One change (or its undo or redo) applied to the picture last handed over.
    void Apply(std::shared_ptr<const TPixelDelta> delta, const QString &fileName, bool changed);
    // The file name or the changed state alone (a save).
    void SetState(const QString &fileName, bool changed);
    // Removes the copy now and keeps nothing more (an exit that saved or discarded).
    void Discard();
    // Waits until everything handed over is on disk (tests, the end of the program).
    void Flush();
    // Before the program starts itself anew: writes everything handed over now and lets go of
    // the slot, so that the program started next takes it over with the copy in it. Nothing
    // more is kept or removed until TakeBack.
    void HandOver();
    // After a hand-over that no program took (the new start failed): the slot is this
    // program's again. False when another program has taken it meanwhile.
    bool TakeBack();

    // How long the worker waits for further changes before it writes, and how long at most.
    int QuietMs = 500;
    int MaxDelayMs = 2000;

    // Reads a copy (tests, the start). Null picture when the file holds none.
    static std::optional<TFound> Read(const QString &file);

private:
    struct TCommand {
        enum TKind { ckReset, ckApply, ckState, ckDiscard } Kind;
        QImage Picture;
        std::shared_ptr<const TPixelDelta> Delta;
        QString FileName;
        bool Changed = false;
        // With a null Picture, ckReset makes a white one of this size.
        QSize WhiteSize;
    };
    void Post(TCommand command);
    void Run();
    // Writes the mirror, or removes the file when there is nothing unsaved.
    void Write();

    QString FFolder;
    QString FPath;
    std::unique_ptr<QLockFile> FLock;
    // The slot is let go of for the next program (window thread only).
    bool FHandedOver = false;
    std::optional<TFound> FFound;

    std::mutex FMutex;
    std::condition_variable FWake;
    std::condition_variable FDone;
    std::deque<TCommand> FQueue;
    // Commands taken but not yet applied and written; Flush waits for both to be done.
    bool FBusy = false;
    bool FStop = false;
    // Callers waiting in Flush: the worker writes at once.
    int FFlushes = 0;
    // Set by the worker while the mirror holds what is not on disk yet.
    bool FDirty = false;
    // Set by the worker once the copy is discarded: nothing more is kept.
    bool FDiscarded = false;
    std::thread FWorker;

    // The worker's own.
    QImage FMirror;
    QString FFileName;
    bool FChanged = false;
};
