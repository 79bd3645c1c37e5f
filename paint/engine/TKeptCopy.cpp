#include "TKeptCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <QStandardPaths>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

const QString kFileNameKey = QStringLiteral("Dwellpaint-FileName");
const QString kTimeKey = QStringLiteral("Dwellpaint-Time");
const QString kChangedKey = QStringLiteral("Dwellpaint-Changed");
// Slots tried for a program without a copy to take over.
constexpr int kSlots = 100;

QString SlotFile(const QString &folder, int slot, const char *ending)
{
    return QDir(folder).filePath(QStringLiteral("picture-%1.%2").arg(slot).arg(QLatin1String(ending)));
}

} // namespace

QString TKeptCopy::DefaultFolder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // XDG_STATE_HOME counts only as an absolute path; anything else is ignored, as desktops do.
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/dwellpaint");
}

TKeptCopy::TKeptCopy(const QString &folder) : FFolder(folder)
{
    if (!QDir().mkpath(folder))
        return;
    // The pictures are the user's own business.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const auto take = [this](int slot) {
        auto lock = std::make_unique<QLockFile>(SlotFile(FFolder, slot, "lock"));
        // A lock is never stale by its age, only when its program is no longer running: a
        // program may run for days.
        lock->setStaleLockTime(0);
        if (!lock->tryLock(0))
            return false;
        FLock = std::move(lock);
        FPath = SlotFile(FFolder, slot, "png");
        return true;
    };
    // First the copies left behind, the newest first: one whose program no longer runs is taken
    // over, with the picture it holds.
    const QStringList copies =
        QDir(folder).entryList({QStringLiteral("picture-*.png")}, QDir::Files, QDir::Time);
    for (const QString &name : copies) {
        bool ok = false;
        const int slot = name.mid(8, name.size() - 12).toInt(&ok);
        if (!ok || slot < 0 || !take(slot))
            continue;
        FFound = Read(FPath);
        if (!FFound)
            QFile::remove(FPath);
        break;
    }
    for (int slot = 0; !FLock && slot < kSlots; ++slot)
        if (!QFileInfo::exists(SlotFile(folder, slot, "png")))
            take(slot);
    if (FLock)
        FWorker = std::thread([this] { Run(); });
}

TKeptCopy::~TKeptCopy()
{
    if (!FLock)
        return;
    {
        const std::lock_guard<std::mutex> guard(FMutex);
        FStop = true;
    }
    FWake.notify_all();
    FWorker.join();
    FLock->unlock();
}

std::optional<TKeptCopy::TFound> TKeptCopy::Read(const QString &file)
{
    QImageReader reader(file, "png");
    reader.setAutoTransform(false);
    // A copy is written only while the picture holds unsaved changes.
    if (reader.text(kChangedKey) != QLatin1String("1"))
        return std::nullopt;
    TFound found;
    found.FileName = reader.text(kFileNameKey);
    found.Time = QDateTime::fromString(reader.text(kTimeKey), Qt::ISODateWithMs);
    if (!found.Time.isValid())
        found.Time = QFileInfo(file).lastModified();
    if (!reader.read(&found.Picture) || found.Picture.isNull())
        return std::nullopt;
    found.Picture = found.Picture.convertToFormat(QImage::Format_RGB32);
    return found;
}

void TKeptCopy::Post(TCommand command)
{
    if (!IsActive())
        return;
    {
        const std::lock_guard<std::mutex> guard(FMutex);
        FQueue.push_back(std::move(command));
    }
    FWake.notify_all();
}

void TKeptCopy::Reset(const QImage &picture, const QString &fileName, bool changed)
{
    if (!IsActive())
        return;
    // Handed over shared: the worker makes its own copy, so the window thread does not copy
    // the whole picture (tens of megabytes for a large one) when the program starts or a
    // picture is new. Should the window thread paint on it first, it detaches on its own.
    Post({TCommand::ckReset, picture, nullptr, fileName, changed, QSize()});
}

void TKeptCopy::ResetWhite(QSize size, const QString &fileName, bool changed)
{
    if (!IsActive())
        return;
    Post({TCommand::ckReset, QImage(), nullptr, fileName, changed, size});
}

void TKeptCopy::Apply(std::shared_ptr<const TPixelDelta> delta, const QString &fileName, bool changed)
{
    Post({TCommand::ckApply, QImage(), std::move(delta), fileName, changed, QSize()});
}

void TKeptCopy::SetState(const QString &fileName, bool changed)
{
    Post({TCommand::ckState, QImage(), nullptr, fileName, changed, QSize()});
}

void TKeptCopy::Discard()
{
    Post({TCommand::ckDiscard, QImage(), nullptr, QString(), false, QSize()});
    Flush();
}

void TKeptCopy::Flush()
{
    if (!IsActive())
        return;
    std::unique_lock<std::mutex> lock(FMutex);
    ++FFlushes;
    FWake.notify_all();
    FDone.wait(lock, [this] { return FQueue.empty() && !FBusy && !FDirty; });
    --FFlushes;
}

void TKeptCopy::HandOver()
{
    if (!IsActive())
        return;
    Flush();
    FHandedOver = true;
    FLock->unlock();
}

bool TKeptCopy::TakeBack()
{
    if (!FLock)
        return false;
    if (FHandedOver && FLock->tryLock(0))
        FHandedOver = false;
    return !FHandedOver;
}

void TKeptCopy::Run()
{
    std::unique_lock<std::mutex> lock(FMutex);
    Clock::time_point first{}, last{};
    for (;;) {
        while (!FQueue.empty()) {
            std::deque<TCommand> commands;
            commands.swap(FQueue);
            FBusy = true;
            lock.unlock();
            for (TCommand &c : commands) {
                if (FDiscarded)
                    break;
                switch (c.Kind) {
                case TCommand::ckReset:
                    if (c.Picture.isNull()) {
                        if (FMirror.size() != c.WhiteSize || FMirror.format() != QImage::Format_RGB32)
                            FMirror = QImage(c.WhiteSize, QImage::Format_RGB32);
                        FMirror.fill(0xFFFFFFFFu);
                    } else {
                        FMirror = c.Picture.copy();
                        c.Picture = QImage();
                    }
                    break;
                case TCommand::ckApply:
                    if (c.Delta)
                        c.Delta->ApplyTo(FMirror);
                    break;
                case TCommand::ckDiscard:
                    FDiscarded = true;
                    FMirror = QImage();
                    QFile::remove(FPath);
                    break;
                case TCommand::ckState:
                    break;
                }
                FFileName = c.FileName;
                FChanged = c.Changed;
            }
            lock.lock();
            FBusy = false;
            const Clock::time_point now = Clock::now();
            if (!FDirty)
                first = now;
            last = now;
            FDirty = !FDiscarded;
        }
        if (FDirty) {
            const Clock::time_point due =
                std::min(last + std::chrono::milliseconds(QuietMs), first + std::chrono::milliseconds(MaxDelayMs));
            if (FStop || FFlushes > 0 || Clock::now() >= due) {
                lock.unlock();
                Write();
                lock.lock();
                // Changes that came meanwhile are written at their own time.
                FDirty = false;
                continue;
            }
            FWake.wait_until(lock, due, [this] { return !FQueue.empty() || FStop || FFlushes > 0; });
            continue;
        }
        FDone.notify_all();
        if (FStop)
            return;
        // A flush finds nothing to wait for here.
        FWake.wait(lock, [this] { return !FQueue.empty() || FStop; });
    }
}

void TKeptCopy::Write()
{
    if (FDiscarded)
        return;
    if (!FChanged || FMirror.isNull()) {
        QFile::remove(FPath);
        return;
    }
    QSaveFile file(FPath);
    if (!file.open(QIODevice::WriteOnly))
        return;
    QImageWriter writer(&file, "png");
    // Fast rather than small: it runs every few seconds while the user paints.
    writer.setCompression(1);
    writer.setText(kFileNameKey, FFileName);
    writer.setText(kTimeKey, QDateTime::currentDateTime().toString(Qt::ISODateWithMs));
    writer.setText(kChangedKey, QStringLiteral("1"));
    if (writer.write(FMirror))
        file.commit();
    else
        file.cancelWriting();
}
