// A disk that really fills up during a save (a small memory file system of the test's own,
// where the system allows one to be mounted): the old file stays whole, no temporary file is
// left, and the reason is the system's "No space left on device". The file size limit tests
// beside the menu, the picture files and the options window stand in for this everywhere else.
#include "EPictureFile.h"
#include "TIniFile.h"
#include "TPictureFile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>

namespace {

class FullDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        // Room for the old files and a little more.
        if (mount("tmpfs", QFile::encodeName(FDir.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                  "size=64k") != 0)
            GTEST_SKIP() << "no file system can be mounted here: " << std::strerror(errno);
        FMounted = true;
    }
    void TearDown() override
    {
        if (FMounted)
            umount2(QFile::encodeName(FDir.path()).constData(), MNT_DETACH);
    }

    QString Path(const char *name) const { return FDir.filePath(QString::fromLatin1(name)); }
    static QByteArray Contents(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void Write(const QString &file, const QByteArray &data)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(data), data.size());
    }
    QStringList Files() const { return QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden); }

    static QString NoSpace() { return QString::fromLocal8Bit(std::strerror(ENOSPC)); }

private:
    QTemporaryDir FDir;
    bool FMounted = false;
};

TEST_F(FullDisk, APictureThatDoesNotFitLeavesTheOldFile)
{
    // Noise does not compress: either kind is far larger than the disk.
    QImage picture(800, 600, QImage::Format_RGB32);
    QRandomGenerator random(3);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, 0xff000000u | (random.generate() & 0xffffffu));
    for (const char *name : {"old.jpg", "old.bmp"}) {
        Write(Path(name), "the old content");
        try {
            TPictureFile::Save(picture, Path(name));
            ADD_FAILURE() << name << " saved";
        } catch (const EPictureFile &e) {
            EXPECT_EQ(e.Kind(), EPictureFile::pfWriteFailed) << name;
            EXPECT_EQ(e.Reason(), NoSpace()) << name;
        }
        EXPECT_EQ(Contents(Path(name)), QByteArray("the old content")) << name;
    }
    EXPECT_EQ(Files(), (QStringList{QStringLiteral("old.bmp"), QStringLiteral("old.jpg")}));
}

TEST_F(FullDisk, SettingsThatDoNotFitLeaveTheOldFile)
{
    const QByteArray old = "[Dwellpaint]\nStarePhase1=1000\n";
    Write(Path("Dwellpaint.ini"), old);
    TIniFile ini(Path("Dwellpaint.ini"));
    // A value as long as a value may be, in many keys: more than the disk holds.
    for (int i = 0; i < 400; ++i)
        ini.WriteString(QStringLiteral("Dwellpaint"), QStringLiteral("Key%1").arg(i), QString(TIniFile::MaxValueLength, QLatin1Char('v')));
    EXPECT_FALSE(ini.UpdateFile());
    EXPECT_EQ(ini.ErrorString(), NoSpace());
    EXPECT_EQ(Contents(Path("Dwellpaint.ini")), old);
    EXPECT_EQ(Files(), QStringList{QStringLiteral("Dwellpaint.ini")});
}

} // namespace
