// The kept copy of a picture with unsaved changes: a slot per running program, a dead
// program's copy taken over with its picture and file name (a running one's never), a file
// that is always whole, written a few seconds behind at most, and gone after an exit that
// saved or discarded.
#include "EngineFixture.h"
#include "TKeptCopy.h"
#include "TPaintDocument.h"

#include <QBuffer>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QThread>
#include <atomic>
#include <csignal>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

QImage Noise(QSize size, unsigned seed)
{
    QImage picture(size, QImage::Format_RGB32);
    EngineTest::FillNoiseOf(picture, seed);
    return picture;
}

// Waits for condition up to timeoutMs, checking every few milliseconds.
template <typename F> bool WaitFor(F condition, int timeoutMs = 10000)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(5);
    }
    return true;
}

// Another Dwellpaint: a process of its own that keeps `picture` as an unsaved change of
// `fileName` in folder and runs until it is killed.
class OtherProgram {
public:
    OtherProgram(const QString &folder, const QImage &picture, const QString &fileName)
    {
        int ready[2];
        if (pipe(ready) != 0)
            return;
        FPid = fork();
        if (FPid == 0) {
            ::close(ready[0]);
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            alarm(60);
            TKeptCopy keep(folder);
            keep.Reset(picture, fileName, true);
            keep.Flush();
            const QByteArray path = keep.FilePath().toUtf8() + '\n';
            if (::write(ready[1], path.constData(), size_t(path.size())) < 0)
                _exit(1);
            for (;;)
                pause();
        }
        ::close(ready[1]);
        if (FPid > 0) {
            pollfd in{ready[0], POLLIN, 0};
            QByteArray path;
            char buffer[4096];
            while (!path.endsWith('\n') && ::poll(&in, 1, 20000) > 0) {
                const ssize_t n = ::read(ready[0], buffer, sizeof buffer);
                if (n <= 0)
                    break;
                path.append(buffer, int(n));
            }
            FPath = QString::fromUtf8(path.trimmed());
        }
        ::close(ready[0]);
    }
    ~OtherProgram() { Kill(); }

    // The file of its copy; empty when it did not get that far.
    QString Path() const { return FPath; }

    // Ends it as a crash, a kill or a power cut would: nothing of its own runs any more.
    void Kill()
    {
        if (FPid <= 0)
            return;
        ::kill(FPid, SIGKILL);
        int status = 0;
        waitpid(FPid, &status, 0);
        FPid = 0;
    }

private:
    pid_t FPid = 0;
    QString FPath;
};

class KeptCopy : public EngineTest {
protected:
    QString Folder() const { return Dir.filePath(QStringLiteral("state/dwellpaint")); }
    QStringList Files() const { return QDir(Folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
};

TEST_F(KeptCopy, TheFolderIsMadeAndKeptPrivate)
{
    TKeptCopy keep(Folder());
    ASSERT_TRUE(keep.IsActive());
    EXPECT_EQ(QFileInfo(keep.FilePath()).absolutePath(), Folder());
    EXPECT_EQ(QFileInfo(Folder()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions());
}

TEST_F(KeptCopy, TheStateFolderFollowsTheBaseDirectorySpecification)
{
    const bool wasSet = qEnvironmentVariableIsSet("XDG_STATE_HOME");
    const QByteArray saved = qgetenv("XDG_STATE_HOME");
    const struct {
        const char *value;
        QString expected;
    } cases[] = {
        {"/somewhere/state", QStringLiteral("/somewhere/state/dwellpaint")},
        {"", QDir::homePath() + QStringLiteral("/.local/state/dwellpaint")},
        // A relative path is not to be used.
        {"relative/state", QDir::homePath() + QStringLiteral("/.local/state/dwellpaint")},
    };
    for (const auto &c : cases) {
        qputenv("XDG_STATE_HOME", c.value);
        EXPECT_EQ(TKeptCopy::DefaultFolder(), c.expected) << c.value;
    }
    if (wasSet)
        qputenv("XDG_STATE_HOME", saved);
    else
        qunsetenv("XDG_STATE_HOME");
}

// Two programs at once each keep their own copy; a third that starts while both run takes
// neither's, and a copy is never taken from a program that still runs.
TEST_F(KeptCopy, EachRunningProgramKeepsItsOwnCopy)
{
    const QImage theirs = Noise(QSize(60, 40), 1);
    OtherProgram other(Folder(), theirs, QStringLiteral("/pictures/theirs.bmp"));
    ASSERT_FALSE(other.Path().isEmpty());

    TKeptCopy mine(Folder());
    ASSERT_TRUE(mine.IsActive());
    EXPECT_NE(mine.FilePath(), other.Path());
    EXPECT_FALSE(mine.TakeFound().has_value()) << "took the copy of a program that runs";
    const QImage ours = Noise(QSize(30, 20), 2);
    mine.Reset(ours, QStringLiteral("/pictures/ours.bmp"), true);
    mine.Flush();

    TKeptCopy third(Folder());
    EXPECT_FALSE(third.TakeFound().has_value());
    EXPECT_NE(third.FilePath(), mine.FilePath());
    EXPECT_NE(third.FilePath(), other.Path());

    const auto readTheirs = TKeptCopy::Read(other.Path());
    const auto readOurs = TKeptCopy::Read(mine.FilePath());
    ASSERT_TRUE(readTheirs && readOurs);
    EXPECT_EQ(readTheirs->Picture, theirs);
    EXPECT_EQ(readOurs->Picture, ours);
}

// A program killed with unsaved changes leaves its copy; the next one to start takes its slot
// over and gets the picture, its file name and the time, once. The copy stays on disk until
// the new program writes its own: a crash right after the start loses nothing either.
TEST_F(KeptCopy, ADeadProgramsCopyIsTakenOverWithItsPicture)
{
    const QImage picture = Noise(QSize(64, 48), 3);
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    OtherProgram other(Folder(), picture, QStringLiteral("/pictures/Bild 1.jpg"));
    ASSERT_FALSE(other.Path().isEmpty());
    other.Kill();

    {
        TKeptCopy next(Folder());
        EXPECT_EQ(next.FilePath(), other.Path());
        std::optional<TKeptCopy::TFound> found = next.TakeFound();
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->Picture, picture);
        EXPECT_EQ(found->FileName, QStringLiteral("/pictures/Bild 1.jpg"));
        EXPECT_GE(found->Time, before);
        EXPECT_LE(found->Time, QDateTime::currentDateTime().addSecs(1));
        EXPECT_FALSE(next.TakeFound().has_value()) << "given twice";
    }
    // The program that took it over ended before it wrote anything.
    TKeptCopy third(Folder());
    const std::optional<TKeptCopy::TFound> again = third.TakeFound();
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->Picture, picture);
}

// What a slot may hold that is no copy to bring back: nothing is found, and the slot is used.
TEST_F(KeptCopy, ASlotWithoutAnUnsavedPictureBringsNothingBack)
{
    const struct {
        const char *name;
        std::function<void(const QString &png)> leave;
    } cases[] = {
        {"a file that is no picture", [](const QString &png) {
             QFile f(png);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("not a picture at all");
         }},
        {"a picture without the unsaved mark", [](const QString &png) {
             ASSERT_TRUE(Noise(QSize(8, 8), 4).save(png, "png"));
         }},
        {"an empty file", [](const QString &png) {
             QFile f(png);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(Folder()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(Folder()));
        const QString png = QDir(Folder()).filePath(QStringLiteral("picture-3.png"));
        c.leave(png);
        TKeptCopy keep(Folder());
        EXPECT_FALSE(keep.TakeFound().has_value());
        EXPECT_EQ(keep.FilePath(), png);
        EXPECT_FALSE(QFileInfo::exists(png)) << "left in the slot";
    }
}

// A reader that opens the copy at any moment, as the next start after a power cut does, finds
// no file or a whole one, never a part; and no temporary file stays behind.
TEST_F(KeptCopy, TheCopyIsNeverSeenHalfWritten)
{
    TKeptCopy keep(Folder());
    ASSERT_TRUE(keep.IsActive());
    // Noise does not compress: each write takes a while.
    std::vector<QImage> pictures;
    for (unsigned seed = 0; seed < 8; ++seed)
        pictures.push_back(Noise(QSize(900, 700), 100 + seed));

    std::atomic<bool> writing{true};
    std::atomic<int> seen{0}, broken{0};
    std::thread reader([&] {
        while (writing) {
            QFile file(keep.FilePath());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            QByteArray bytes = file.readAll();
            QBuffer buffer(&bytes);
            QImageReader image(&buffer, "png");
            const int index = image.text(QStringLiteral("Dwellpaint-FileName")).toInt();
            QImage read;
            if (!image.read(&read) || index < 0 || index >= int(pictures.size()) ||
                read.convertToFormat(QImage::Format_RGB32) != pictures[std::size_t(index)])
                ++broken;
            ++seen;
        }
    });
    for (int round = 0; round < 3; ++round)
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            keep.Reset(pictures[i], QString::number(i), true);
            keep.Flush();
        }
    writing = false;
    reader.join();
    EXPECT_GT(seen.load(), 0);
    EXPECT_EQ(broken.load(), 0) << "of " << seen.load() << " reads";
    const QString slot = QFileInfo(keep.FilePath()).completeBaseName();
    EXPECT_EQ(Files(), (QStringList{slot + QStringLiteral(".lock"), slot + QStringLiteral(".png")}));
}

// While the user keeps painting, the copy is written at most MaxDelay after the first change
// that is not on disk, not only once the changes pause.
TEST_F(KeptCopy, ChangesThatKeepComingAreWrittenAFewSecondsBehind)
{
    TKeptCopy keep(Folder());
    keep.QuietMs = 200;
    keep.MaxDelayMs = 400;
    QImage picture(100, 80, QImage::Format_RGB32);
    picture.fill(0xFFFFFFFFu);
    keep.Reset(picture, QString(), false);
    keep.Flush();
    ASSERT_FALSE(QFileInfo::exists(keep.FilePath())) << "a copy of a picture without changes";
    // A change every 50 ms, for up to 20 s, until the copy is there.
    bool written = false;
    for (int i = 0; i < 400 && !written; ++i) {
        const QImage before = picture.copy();
        picture.setPixel(i % 100, i / 100, 0xFF000000u);
        keep.Apply(std::make_shared<TPixelDelta>(TPixelDelta::Between(before, picture, picture.rect())), QString(), true);
        QThread::msleep(50);
        written = QFileInfo::exists(keep.FilePath());
    }
    EXPECT_TRUE(written) << "the copy waits for a pause that does not come";
}

// Through the document: after every change the copy holds the picture; a save, or undo back to
// the saved picture, removes it; an exit that saved or discarded removes it for good, so that
// the next start brings nothing back.
TEST_F(KeptCopy, TheDocumentKeepsTheCopyWhileThePictureHoldsUnsavedChanges)
{
    const QString bitmap = Dir.filePath(QStringLiteral("saved.bmp"));
    for (const bool saveFirst : {true, false}) {
        SCOPED_TRACE(saveFirst ? "exit that saved" : "exit that discarded");
        QDir(Folder()).removeRecursively();
        auto keep = std::make_shared<TKeptCopy>(Folder());
        TPaintDocument document(QSize(50, 40));
        document.KeepCopyIn(keep);
        const auto change = [&](QRect area, QRgb color) {
            document.BeginChange(area);
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    document.Picture().setPixel(x, y, color);
            document.EndChange();
        };
        keep->Flush();
        EXPECT_FALSE(QFileInfo::exists(keep->FilePath())) << "a new picture";

        change(QRect(0, 0, 10, 10), 0xFF0000FFu);
        keep->Flush();
        std::optional<TKeptCopy::TFound> copy = TKeptCopy::Read(keep->FilePath());
        ASSERT_TRUE(copy.has_value());
        EXPECT_EQ(copy->Picture, document.Picture());

        document.Save(bitmap);
        keep->Flush();
        EXPECT_FALSE(QFileInfo::exists(keep->FilePath())) << "after the save";
        change(QRect(5, 5, 10, 10), 0xFF00FF00u);
        keep->Flush();
        copy = TKeptCopy::Read(keep->FilePath());
        ASSERT_TRUE(copy.has_value()) << "a change after the save";
        EXPECT_EQ(copy->Picture, document.Picture());
        EXPECT_EQ(copy->FileName, bitmap);
        document.Undo();
        keep->Flush();
        EXPECT_FALSE(QFileInfo::exists(keep->FilePath())) << "undone back to the saved picture";
        document.Redo();
        if (saveFirst)
            document.Save(bitmap);
        document.DiscardKeptCopy();
        EXPECT_FALSE(QFileInfo::exists(keep->FilePath()));
        // Whatever follows the exit's discard (the windows closing) keeps nothing more.
        change(QRect(20, 20, 5, 5), 0xFFFF0000u);
        keep->Flush();
        EXPECT_FALSE(QFileInfo::exists(keep->FilePath()));
        keep.reset();
        TKeptCopy next(Folder());
        EXPECT_FALSE(next.TakeFound().has_value());
    }
}

// The copy holds the picture as it was handed over, even when the program paints on its own
// picture at once, before the copy has been taken.
TEST_F(KeptCopy, ThePictureHandedOverIsKeptAsItWasThen)
{
    TKeptCopy keep(Folder());
    const QImage handed = Noise(QSize(640, 480), 3);
    QImage picture = handed.copy();
    keep.Reset(picture, QStringLiteral("painted.bmp"), true);
    picture.fill(0xFF000000u);
    for (int y = 0; y < picture.height(); y += 7)
        std::fill_n(reinterpret_cast<QRgb *>(picture.scanLine(y)), picture.width(), 0xFFFF00FFu);
    keep.Flush();
    const std::optional<TKeptCopy::TFound> copy = TKeptCopy::Read(keep.FilePath());
    ASSERT_TRUE(copy.has_value());
    EXPECT_TRUE(copy->Picture == handed);
}

// The picture a kept copy brings back is the one left, under the file name it had, and counts
// as unsaved until it is saved, even when undo and redo pass its state; it has no history.
TEST_F(KeptCopy, TheBroughtBackPictureKeepsItsFileNameAndCountsAsChanged)
{
    const QString opened = Dir.filePath(QStringLiteral("opened.bmp"));
    QImage left;
    {
        auto keep = std::make_shared<TKeptCopy>(Folder());
        TPaint paint;
        paint.Document().KeepCopyIn(keep);
        FillNoise(paint.CurrentPicture(), 5);
        paint.SaveToFile(opened);
        paint.LoadFromFile(opened);
        TPaintInfo info;
        Place(info, ptRectangle, {QPoint(10, 10), QPoint(60, 50)});
        paint.Commit(info);
        ASSERT_FALSE(paint.Unchanged());
        left = paint.CurrentPicture().copy();
        keep->Flush();
        // The program ends here without saving or discarding: its lock goes with it.
    }
    auto keep = std::make_shared<TKeptCopy>(Folder());
    std::optional<TKeptCopy::TFound> found = keep->TakeFound();
    ASSERT_TRUE(found.has_value());
    TPaint paint;
    paint.BringBack(std::move(found->Picture), found->FileName);
    paint.Document().KeepCopyIn(keep);
    EXPECT_EQ(paint.CurrentPicture(), left);
    EXPECT_EQ(paint.Document().FileName(), opened);
    EXPECT_FALSE(paint.Unchanged());
    EXPECT_FALSE(paint.CanUndo());
    TPaintInfo info;
    Place(info, ptLine, {QPoint(0, 0), QPoint(30, 30)});
    paint.Commit(info);
    paint.Undo();
    EXPECT_FALSE(paint.Unchanged()) << "undone back to the picture brought back";
    keep->Flush();
    ASSERT_TRUE(TKeptCopy::Read(keep->FilePath()).has_value());
    paint.SaveToFile(paint.Document().FileName());
    EXPECT_TRUE(paint.Unchanged());
    keep->Flush();
    EXPECT_FALSE(QFileInfo::exists(keep->FilePath()));
}

} // namespace
