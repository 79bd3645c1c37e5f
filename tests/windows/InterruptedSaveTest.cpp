// A save that is killed in the middle (power cut, the program killed by the user's system)
// leaves the old file byte for byte as it was, and nothing that the file browser offers as a
// picture: for JPEG and bitmap pictures and for the settings file.
#include "WindowsFixture.h"

#include "TFolderListing.h"
#include "TIniFile.h"
#include "TPictureFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <csignal>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray Contents(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The size of the file the process `pid` writes in `folder` other than `target` itself (a
// named temporary file, or an unnamed one that shows as "#inode (deleted)"); -1 while it has
// none open.
qint64 TemporaryBeingWritten(pid_t pid, const QString &folder, const QString &target)
{
    const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
    for (const QString &fd : QDir(fds).entryList(QDir::Files | QDir::System)) {
        const QString link = QFile::symLinkTarget(fds + QLatin1Char('/') + fd);
        if (!link.startsWith(folder + QLatin1Char('/')) || link == target)
            continue;
        struct stat st {};
        if (stat(QFile::encodeName(fds + QLatin1Char('/') + fd).constData(), &st) == 0 && S_ISREG(st.st_mode))
            return st.st_size;
    }
    return -1;
}

// Runs `save` in a child process and kills it once its temporary file holds more than
// `bytes` bytes. True when the child died in the middle of the write; false when it ended
// first (the caller tries again).
bool KillMidWrite(const std::function<void()> &save, const QString &folder, const QString &target, qint64 bytes)
{
    const pid_t child = fork();
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        alarm(60);
        save();
        _exit(0);
    }
    if (child < 0)
        return false;
    bool killed = false;
    for (;;) {
        const qint64 written = TemporaryBeingWritten(child, folder, target);
        if (written > bytes) {
            kill(child, SIGKILL);
            killed = true;
            break;
        }
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child)
            return false;
    }
    int status = 0;
    waitpid(child, &status, 0);
    return killed && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

class InterruptedSave : public WindowsFixture, public ::testing::WithParamInterface<const char *> {};

TEST_P(InterruptedSave, KilledMidWriteLeavesTheOldPicture)
{
    const QString name = QString::fromLatin1(GetParam());
    const QString target = Path(name);
    // Large enough to take a while: noise does not compress.
    QImage picture(3000, 2000, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < picture.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            line[x] = 0xff000000u | (random.generate() & 0xffffffu);
    }
    // The old file is a real picture of the same kind, so that a mix of old and new would show.
    QImage old(40, 30, QImage::Format_RGB32);
    old.fill(Qt::blue);
    TPictureFile::Save(old, target);
    const QByteArray before = Contents(target);
    ASSERT_FALSE(before.isEmpty());
    const QImage canvas(40, 30, QImage::Format_RGB32);
    const QImage opened = TPictureFile::Load(target, canvas);

    // The whole new file, as a save that is not killed writes it.
    QTemporaryDir elsewhere;
    TPictureFile::Save(picture, elsewhere.filePath(name));
    const QByteArray after = Contents(elsewhere.filePath(name));

    bool caught = false;
    for (int attempt = 0; attempt < 10 && !caught; ++attempt) {
        // A save that ended before the kill replaced the file: the old one comes back first.
        TPictureFile::Save(old, target);
        if (!KillMidWrite([&] { TPictureFile::Save(picture, target); }, dir.path(), target, 64 * 1024))
            continue;
        // Killed just after the new file took the old one's place, the new one is whole.
        const QByteArray now = Contents(target);
        caught = now == before;
        ASSERT_TRUE(caught || now == after) << "neither the old file nor the new one, " << now.size() << " bytes";
    }
    ASSERT_TRUE(caught) << "every save ended before it could be killed";
    // Whatever the killed save left behind, the browser offers only the old picture, and it
    // opens as the old picture.
    QStringList offered;
    for (const TListEntry &entry : TFolderListing::FoldersAndPictures(dir.path()))
        if (entry.Kind == TListEntry::Picture)
            offered << entry.Caption;
    EXPECT_EQ(offered, QStringList{name}) << "in the folder: "
                                          << QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(TPictureFile::Load(target, canvas), opened);
    std::printf("[ MEASURED ] after the kill the folder holds: %s\n",
                qPrintable(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).join(QLatin1Char(' '))));
}

INSTANTIATE_TEST_SUITE_P(Saving, InterruptedSave, ::testing::Values("old.jpg", "old.bmp"),
                         [](const auto &info) { return std::string(QFileInfo(QString::fromLatin1(info.param)).suffix().toStdString()); });

class InterruptedSettingsSave : public WindowsFixture {};

// The settings file is rewritten while the program runs (OK in the options window): killed
// while it is written, the file holds the old settings, whole.
TEST_F(InterruptedSettingsSave, KilledMidWriteLeavesTheOldSettings)
{
    const QString file = Path(QStringLiteral("Dwellpaint.ini"));
    // Comments make the file large enough to be caught while it is written.
    QByteArray old = "[Dwellpaint]\nStarePhase1=1000\nStarePhase2=200\n";
    while (old.size() < 600 * 1024)
        old += ";" + QByteArray(200, 'c') + "\n";
    ASSERT_LT(old.size(), TIniFile::MaxFileSize);
    const auto save = [&] {
        TIniFile ini(file);
        ini.WriteString(QStringLiteral("Dwellpaint"), QStringLiteral("StarePhase1"), QStringLiteral("900"));
        ini.UpdateFile();
    };
    bool caught = false;
    for (int attempt = 0; attempt < 20 && !caught; ++attempt) {
        // A save that ended before the kill replaced the file: the old one comes back first.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
        f.close();
        if (!KillMidWrite(save, dir.path(), file, 0))
            continue;
        // Killed just after the new file took the old one's place, the new one is whole.
        const QByteArray now = Contents(file);
        caught = now == old;
        ASSERT_TRUE(caught || now == QByteArray(old).replace("StarePhase1=1000", "StarePhase1=900"))
            << "neither the old file nor the new one, " << now.size() << " bytes";
    }
    ASSERT_TRUE(caught) << "every save ended before it could be killed";
    EXPECT_EQ(TIniFile(file).ReadString(QStringLiteral("Dwellpaint"), QStringLiteral("StarePhase1"), QString()),
              QStringLiteral("1000"));
}

} // namespace
