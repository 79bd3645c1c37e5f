// Where the installed programs keep Dwellpaint.ini: beside the executables while the user may
// write there, else in the user's own configuration folder, seeded from the program folder.
#include "TOptions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// Readable texts in failure messages.
static void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }

namespace {

class SettingsLocation : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Root.isValid()); }

    QString Path(const QString &name) const { return Root.filePath(name); }

    static void Write(const QString &path, const QByteArray &data)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }

    static QByteArray Read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir Root;
};

TEST_F(SettingsLocation, AWritableProgramFolderKeepsTheFileBesideThePrograms)
{
    const QString user = Path(QStringLiteral("config/dwellpaint"));
    EXPECT_EQ(SettingsFileName(Root.path(), user), Path(QStringLiteral("Dwellpaint.ini")));
    Write(Path(QStringLiteral("Dwellpaint.ini")), "[Dwellpaint]\nUndoCount=4\n");
    EXPECT_EQ(SettingsFileName(Root.path(), user), Path(QStringLiteral("Dwellpaint.ini")));
    EXPECT_FALSE(QDir(user).exists()) << "nothing is made in the user's folder";
}

TEST_F(SettingsLocation, AProgramFolderThatCannotBeWrittenSendsTheUserToTheirOwnFile)
{
    // A folder that does not exist cannot be written, whoever runs the test.
    const QString user = Path(QStringLiteral("config/dwellpaint"));
    const QString file = SettingsFileName(Path(QStringLiteral("missing")), user);
    EXPECT_EQ(file, user + QStringLiteral("/Dwellpaint.ini"));
    EXPECT_TRUE(QDir(user).exists()) << "saving must find the folder";
    EXPECT_FALSE(QFile::exists(file)) << "no program folder file to copy: defaults apply";

    // The settings object reads and writes that file.
    Write(file, "[Dwellpaint]\nRasterWidth=25\n");
    TOptions options(file);
    EXPECT_EQ(options.RasterWidth, 25);
    options.UndoCount = 5;
    options.Save();
    EXPECT_EQ(TOptions(file).UndoCount, 5);
}

// Run by a user who may not write into the program folder (as root: in a child process that
// has become "nobody"); returns what went wrong, or nothing.
std::string CopyAndKeepTheUsersFile(const QString &program, const QString &user)
{
    const QString own = SettingsFileName(program, user);
    if (own != user + QStringLiteral("/Dwellpaint.ini"))
        return "settings file " + own.toStdString();
    QFile copy(own);
    if (!copy.open(QIODevice::ReadWrite))
        return "the copy of a read-only file cannot be written";
    if (copy.readAll() != "[Dwellpaint]\nStarePhase1=1500\n")
        return "the copy differs from the program folder's file";
    copy.resize(0);
    copy.write("[Dwellpaint]\nStarePhase1=700\n");
    copy.close();
    if (SettingsFileName(program, user) != own)
        return "a second start looks elsewhere";
    QFile again(own);
    if (!again.open(QIODevice::ReadOnly) || again.readAll() != "[Dwellpaint]\nStarePhase1=700\n")
        return "the user's own file was replaced";
    return {};
}

TEST_F(SettingsLocation, TheUsersFileStartsAsACopyOfTheProgramFoldersAndIsKeptAfterwards)
{
    const QString program = Path(QStringLiteral("lib/dwellpaint"));
    ASSERT_TRUE(QDir().mkpath(program));
    const QString shared = program + QStringLiteral("/Dwellpaint.ini");
    Write(shared, "[Dwellpaint]\nStarePhase1=1500\n");
    const auto readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const auto exe = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(shared, readOnly));
    ASSERT_TRUE(QFile::setPermissions(program, readOnly | exe));
    const QString user = Path(QStringLiteral("home/config/dwellpaint"));

    if (geteuid() != 0) {
        EXPECT_EQ(CopyAndKeepTheUsersFile(program, user), "");
    } else {
        // Root may write anywhere: the check runs as an ordinary user, in a child process.
        const QString home = Path(QStringLiteral("home"));
        ASSERT_TRUE(QDir().mkpath(home));
        ASSERT_EQ(chown(home.toLocal8Bit().constData(), 65534, 65534), 0);
        for (const QString &folder : {Root.path(), Path(QStringLiteral("lib"))})
            ASSERT_TRUE(QFile::setPermissions(folder, readOnly | exe | QFile::WriteOwner));
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_EXIT(
            {
                // The death test runs the fixture afresh, with a folder of its own that no
                // destructor removes after _exit: the check runs in a process of its own that
                // becomes "nobody", and this one, still root, removes the folder afterwards.
                const pid_t checker = fork();
                if (checker == 0) {
                    if (setgid(65534) != 0 || setuid(65534) != 0)
                        _exit(2);
                    const std::string fault = CopyAndKeepTheUsersFile(program, user);
                    fprintf(stderr, "%s\n", fault.c_str());
                    _exit(fault.empty() ? 0 : 1);
                }
                int status = 0;
                const bool ended = checker > 0 && waitpid(checker, &status, 0) == checker;
                Root.remove();
                _exit(ended && WIFEXITED(status) ? WEXITSTATUS(status) : 3);
            },
            ::testing::ExitedWithCode(0), "");
    }
    QFile::setPermissions(program, readOnly | exe | QFile::WriteOwner);
}

} // namespace
