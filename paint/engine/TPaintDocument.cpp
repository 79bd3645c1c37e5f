/*
 * Owns the picture and keeps its undo history, file name and saved state in step with it. A drawn
 * change becomes a pixel delta, by comparing before and after, by bands or from a fill mask; it
 * enters the history and then goes to the optional kept copy. Undo and redo pass their step to
 * that copy too. The first picture is only a size until Arrive takes it, and a new or replaced
 * picture starts the history anew.
 */
#include "TPaintDocument.h"

#include "EPictureFile.h"
#include "FloodFill.h"
#include "TKeptCopy.h"
#include "TOptions.h"
#include "RowBands.h"
#include "TSaveJob.h"
#include "TWhitePicture.h"

#include <algorithm>

namespace {

void FillWhite(QImage &picture)
{
    // The stride is 64-bit, so the byte offsets below are too. bits() may detach a shared image,
    // hence one call before the bands.
    const qsizetype stride = picture.bytesPerLine();
    uchar *bits = picture.bits();
    ForRowBands(picture.height(), picture.sizeInBytes(), [&](int first, int end) {
        std::fill_n(bits + first * stride, (end - first) * stride, uchar(0xFF));
    });
}

} // namespace

TPaintDocument::TPaintDocument(QSize size) : FComingSize(size)
{
    ApplySettings();
    FSavedPosition = FHistory.Position();
}

TPaintDocument::~TPaintDocument() = default;

// A non-empty FComingSize means the picture is still to come; clearing it makes later calls do
// nothing. The key recorded last lets TPaint notice writes made before its first operation.
void TPaintDocument::Arrive() const
{
    if (FComingSize.isEmpty())
        return;
    FPicture = TWhitePicture::Take(FComingSize);
    FComingSize = QSize();
    FArrivedKey = FPicture.cacheKey();
}

void TPaintDocument::PrepareComingPicture()
{
    if (!FComingSize.isEmpty())
        TWhitePicture::Prepare(FComingSize);
}

void TPaintDocument::ApplySettings()
{
    const int count = Options ? Options->UndoCount : DefaultUndoCount;
    const int memory = Options ? Options->UndoMemory : DefaultUndoMemory;
    // Megabytes to bytes: 64 becomes 67,108,864. Widening comes before the shift, since 2048 << 20
    // no longer fits an int.
    FHistory.SetLimits(LimitedUndoCount(count), qint64(LimitedUndoMemory(memory)) << 20);
}

void TPaintDocument::BeginChange(QRect area)
{
    FChangeArea = area & Picture().rect();
    FBefore = Picture().copy(FChangeArea);
}

QRect TPaintDocument::EndChange()
{
    // Compares over the clipped area BeginChange stored, so both fields are reset only afterwards.
    auto delta = std::make_shared<TPixelDelta>(TPixelDelta::Between(FBefore, Picture(), FChangeArea));
    FBefore = QImage();
    FChangeArea = QRect();
    return Push(std::move(delta));
}

QRect TPaintDocument::Change(QRect area, const std::function<void(const QRect &band)> &draw)
{
    return Push(std::make_shared<TPixelDelta>(TPixelDelta::Drawn(Picture(), area, draw)));
}

QRect TPaintDocument::Push(std::shared_ptr<TPixelDelta> delta)
{
    // A change that altered no pixel makes no step and leaves the saved state alone.
    if (delta->IsEmpty())
        return QRect();
    ApplySettings();
    // The history moves first: Keep reports Changed(), which compares its position.
    FHistory.Push(delta);
    Keep(delta);
    return delta->Area();
}

QRect TPaintDocument::FillChange(QRect box, const std::vector<std::uint64_t> &mask, QRgb from, QRgb to)
{
    // One XOR value serves the whole fill: white 0xFFFFFFFF to red 0xFFFF0000 gives 0x0000FFFF,
    // which turns either colour into the other. Mask rows are as wide as the picture, not the box.
    auto delta = std::make_shared<TPixelDelta>(
        TPixelDelta::FromMask(box & Picture().rect(), mask, FillMaskWords(Picture().width()), from ^ to));
    if (delta->IsEmpty())
        return QRect();
    ApplySettings();
    FHistory.Push(delta);
    Keep(delta);
    return delta->Area();
}

QRect TPaintDocument::Undo()
{
    ApplySettings();
    const THistory::TStep step = FHistory.Undo(Picture());
    if (!step)
        return QRect();
    Keep(step);
    return step->Area();
}

QRect TPaintDocument::Redo()
{
    const THistory::TStep step = FHistory.Redo(Picture());
    if (!step)
        return QRect();
    Keep(step);
    return step->Area();
}

void TPaintDocument::NewPicture(QSize size)
{
    // Otherwise a pending first picture would later overwrite the new one.
    Arrive();
    // The picture's own buffer is reused when it has the size and nobody shares it: fresh
    // memory costs a page fault every 4 KB, for a large picture many times the white fill.
    if (FPicture.size() == size && FPicture.format() == QImage::Format_RGB32 && FPicture.isDetached())
        FillWhite(FPicture);
    else
        FPicture = TWhitePicture::Make(size);
    Restart(QString(), false);
    if (FKeep)
        FKeep->ResetWhite(size, FFileName, Changed());
}

void TPaintDocument::Replace(QImage picture, const QString &fileName, bool changed)
{
    if (!FComingSize.isEmpty()) {
        // Not wanted any more: one being made on its thread is let go of, not kept for good.
        FComingSize = QSize();
        TWhitePicture::Discard();
    }
    FPicture = picture.format() == QImage::Format_RGB32 ? std::move(picture)
                                                         : picture.convertToFormat(QImage::Format_RGB32);
    Restart(fileName, changed);
    if (FKeep)
        FKeep->Reset(FPicture, FFileName, Changed());
}

void TPaintDocument::Restart(const QString &fileName, bool changed)
{
    FHistory.Clear();
    ApplySettings();
    FFileName = fileName;
    FSaveFailed = false;
    // A picture brought back with unsaved changes matches no saved state.
    FSavedPosition = changed ? 0 : FHistory.Position();
}

void TPaintDocument::Save(const QString &fileName)
{
    Save(fileName, Picture());
}

void TPaintDocument::Save(const QString &fileName, const QImage &picture)
{
    // The state that goes into the file: a change made while it is written is not in it.
    const std::uint64_t position = FHistory.Position();
    try {
        // If changes move the history from 7 to 8 during the write, 7 is recorded as saved and the
        // picture still counts as changed.
        TSaveJob::Write(picture, fileName);
    } catch (const EPictureFile &) {
        FFileName = fileName;
        // Keeps Changed() true even at the saved position, until a save succeeds or the history
        // restarts.
        FSaveFailed = true;
        if (FKeep)
            FKeep->SetState(FFileName, Changed());
        throw;
    }
    FFileName = fileName;
    FSaveFailed = false;
    FSavedPosition = position;
    if (FKeep)
        FKeep->SetState(FFileName, Changed());
}

void TPaintDocument::SetFileName(const QString &fileName)
{
    FFileName = fileName;
    if (FKeep)
        FKeep->SetState(FFileName, Changed());
}

bool TPaintDocument::Changed() const
{
    // Undoing back to the saved position makes the picture unchanged again.
    return FSaveFailed || FHistory.Position() != FSavedPosition;
}

void TPaintDocument::KeepCopyIn(std::shared_ptr<TKeptCopy> keep)
{
    FKeep = std::move(keep);
    // A picture still to come is white: the kept copy makes its own white one.
    if (FKeep && !PictureArrived())
        FKeep->ResetWhite(FComingSize, FFileName, Changed());
    else if (FKeep)
        FKeep->Reset(FPicture, FFileName, Changed());
}

void TPaintDocument::DiscardKeptCopy()
{
    if (FKeep)
        FKeep->Discard();
}

bool TPaintDocument::HandOverKeptCopy()
{
    if (!FKeep || !FKeep->IsActive())
        return false;
    FKeep->HandOver();
    return true;
}

void TPaintDocument::TakeBackKeptCopy()
{
    if (FKeep)
        FKeep->TakeBack();
}

void TPaintDocument::Keep(std::shared_ptr<const TPixelDelta> delta)
{
    if (FKeep)
        FKeep->Apply(std::move(delta), FFileName, Changed());
}
