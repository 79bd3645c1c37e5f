#pragma once

#include "THistory.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <memory>

class TKeptCopy;

// The picture the user paints and what belongs to it: its history of changes, the file it was
// opened from or saved to, whether it holds changes no file has, and its kept copy (the one
// that outlives a crash).
//
// A change is made between BeginChange and EndChange: the first copies the pixels of the area
// the change can reach, the second keeps what the change did there as one step of the history
// and hands it to the kept copy. Pictures are QImage::Format_RGB32.
//
// The first, white picture comes when it is first used: a large one is tens of megabytes of
// fresh memory, which a window on its way to the screen need not wait for (it shows white
// where there is no picture). Everything that reads or changes the pixels waits for it.
class TPaintDocument {
public:
    explicit TPaintDocument(QSize size);
    ~TPaintDocument();

    QImage &Picture()
    {
        Arrive();
        return FPicture;
    }
    const QImage &Picture() const
    {
        Arrive();
        return FPicture;
    }
    // False while the first picture has not been used yet: it is white, of the size given.
    bool PictureArrived() const { return FComingSize.isEmpty(); }
    // The first picture's cache key as it came (waiting for it); 0 for an empty one.
    qint64 ArrivedKey() const
    {
        Arrive();
        return FArrivedKey;
    }
    // Starts making that picture on a thread of its own (TWhitePicture), for a first use later.
    void PrepareComingPicture();

    // Before a change that can reach area (clipped to the picture).
    void BeginChange(QRect area);
    // After it. A change that left every pixel as it was is no step and changes nothing.
    // Returns where the picture changed.
    QRect EndChange();
    // A change drawn by draw inside area, band by band (see TPixelDelta::Drawn): the same as
    // BeginChange, drawing and EndChange, without a copy of the area.
    QRect Change(QRect area, const std::function<void(const QRect &band)> &draw);
    // A fill that has been made: the pixels of mask (see FloodFill) went from `from` to `to`.
    QRect FillChange(QRect box, const std::vector<std::uint64_t> &mask, QRgb from, QRgb to);

    bool CanUndo() const { return FHistory.CanUndo(); }
    bool CanRedo() const { return FHistory.CanRedo(); }
    // Where the picture changed; empty when there was nothing to undo or redo.
    QRect Undo();
    QRect Redo();

    // A new white picture of that size: no history, no file, nothing unsaved.
    void NewPicture(QSize size);
    // A picture read from a file (it becomes the file's picture) or brought back from a kept
    // copy (file name and unsaved state as they were). The history starts anew.
    void Replace(QImage picture, const QString &fileName, bool changed);

    // Writes the picture to fileName, JPEG for names ending in ".jpg" or ".jpeg", a bitmap
    // otherwise, and checks that the file reads back whole (TSaveJob: off the window thread,
    // whose event loop goes on meanwhile). On success the picture as it was when the save
    // began is the file's and counts as saved. Throws EPictureFile; on failure the picture
    // takes the name chosen and keeps counting as changed.
    void Save(const QString &fileName);
    // The same for a picture already made (the renderer's, without a preview on it).
    void Save(const QString &fileName, const QImage &picture);

    const QString &FileName() const { return FFileName; }
    void SetFileName(const QString &fileName);
    // True while the picture holds changes no file has: since it was new, opened or saved,
    // unless undo has led back to that state; or its last save failed.
    bool Changed() const;

    THistory &History() { return FHistory; }
    const THistory &History() const { return FHistory; }
    // Reads UndoCount and UndoMemory from the settings.
    void ApplySettings();

    // From now on every change goes to keep as well; it gets the picture as it is.
    void KeepCopyIn(std::shared_ptr<TKeptCopy> keep);
    TKeptCopy *KeptCopy() const { return FKeep.get(); }
    // An exit that saved or discarded: the kept copy goes.
    void DiscardKeptCopy();
    // Before the program starts itself anew: the kept copy is on the disk when this returns,
    // left for the next program to bring back. False, and nothing is handed over, when there
    // is no kept copy to carry the picture.
    bool HandOverKeptCopy();
    // The new start failed: the kept copy goes on here.
    void TakeBackKeptCopy();

private:
    // The history starts anew from the picture as it is, which is fileName's (or, changed, holds
    // changes no file has).
    void Restart(const QString &fileName, bool changed);
    void Keep(std::shared_ptr<const TPixelDelta> delta);
    // Keeps a change as the history's next step; where it changed the picture.
    QRect Push(std::shared_ptr<TPixelDelta> delta);

    // Takes the first picture, made now unless it was prepared.
    void Arrive() const;

    // Made on first use, from the const accessors too.
    mutable QImage FPicture;
    mutable QSize FComingSize;
    mutable qint64 FArrivedKey = 0;
    THistory FHistory;
    QString FFileName;
    // The history's position when the picture was last the file's (or new).
    std::uint64_t FSavedPosition = 0;
    bool FSaveFailed = false;
    QRect FChangeArea;
    QImage FBefore;
    std::shared_ptr<TKeptCopy> FKeep;
};
