// Starting the help viewer as a process of its own.
#include "StartHelp.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

TEST(StartHelp, ArgumentsAreTheContentFileAndTheTopic)
{
    EXPECT_EQ(HelpArguments(QStringLiteral("4.10")),
              (QStringList{QStringLiteral("help/englisch.txt"), QStringLiteral("4.10")}));
    // An empty topic is passed on as an empty second argument, not left out, so the viewer gets
    // two arguments either way.
    EXPECT_EQ(HelpArguments(QString()),
              (QStringList{QStringLiteral("help/englisch.txt"), QString()}));
}

// The help in the user's language: German for a German locale when the program folder ships it,
// English otherwise; the content file and the welcome page follow the same rule.
TEST(StartHelp, ContentFileAndWelcomePageFollowTheLanguageWhenTheFolderHasThem)
{
    QTemporaryDir withGerman;
    QTemporaryDir englishOnly;
    ASSERT_TRUE(withGerman.isValid() && englishOnly.isValid());
    // Opening for writing creates the file, and an empty one is enough, since the checks look only
    // at which name is chosen. Both folders get the English pair; the German pair goes into the
    // first alone.
    for (const QString &folder : {withGerman.path(), englishOnly.path()}) {
        ASSERT_TRUE(QDir(folder).mkpath(QStringLiteral("help")));
        for (const char *file : {"help/englisch.txt", "welcome.rtf"}) {
            QFile f(folder + QLatin1Char('/') + QLatin1String(file));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    }
    for (const char *file : {"help/deutsch.txt", "welcome_de.rtf"}) {
        QFile f(withGerman.filePath(QLatin1String(file)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A folder named like the German content file is no content file.
    QTemporaryDir folderNotFile;
    ASSERT_TRUE(folderNotFile.isValid() && QDir(folderNotFile.path()).mkpath(QStringLiteral("help/deutsch.txt")));

    // A default-built QLocale copies the default in force, so it has to be taken before the loop
    // changes it. The default is process-wide: without the restore at the end later tests would
    // run under a German locale.
    const QLocale before;
    const struct {
        const char *Name;
        QLocale Locale;
        QString Folder;
        const char *Content;
        const char *Welcome;
    } cases[] = {
        {"German, German help shipped", QLocale(QLocale::German, QLocale::Germany), withGerman.path(),
         "help/deutsch.txt", "welcome_de.rtf"},
        {"Austrian German, German help shipped", QLocale(QLocale::German, QLocale::Austria), withGerman.path(),
         "help/deutsch.txt", "welcome_de.rtf"},
        {"German, German help missing", QLocale(QLocale::German, QLocale::Germany), englishOnly.path(),
         "help/englisch.txt", "welcome.rtf"},
        {"German, a folder where the file should be", QLocale(QLocale::German, QLocale::Germany),
         folderNotFile.path(), "help/englisch.txt", "welcome.rtf"},
        {"English", QLocale(QLocale::English, QLocale::UnitedKingdom), withGerman.path(), "help/englisch.txt",
         "welcome.rtf"},
        {"French", QLocale(QLocale::French, QLocale::France), withGerman.path(), "help/englisch.txt", "welcome.rtf"},
        {"C locale", QLocale::c(), withGerman.path(), "help/englisch.txt", "welcome.rtf"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // Both functions take only the folder; the language reaches them through the default
        // locale.
        QLocale::setDefault(c.Locale);
        EXPECT_EQ(HelpContentFile(c.Folder).toStdString(), c.Content);
        EXPECT_EQ(WelcomePageFile(c.Folder).toStdString(), c.Welcome);
    }
    // The launch itself asks about the running program's folder, which ships no German help.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Compares the two functions with each other, not with a fixed name. value(0) gives an empty
    // string for an empty list, so a missing argument fails the check instead of stopping the
    // program.
    EXPECT_EQ(HelpArguments(QStringLiteral("6.1")).value(0),
              HelpContentFile(QCoreApplication::applicationDirPath()));
    QLocale::setDefault(before);
}

TEST(StartHelp, ViewerLiesBesideTheExecutable)
{
    EXPECT_EQ(HelpProgram(), QCoreApplication::applicationDirPath() + QStringLiteral("/dwellguide"));
}

// A stand-in viewer that records its working folder and its arguments, one per line.
TEST(StartHelp, StartsTheViewerWithArgumentsInOurWorkingFolder)
{
    QTemporaryDir programDir;
    QTemporaryDir workDir;
    ASSERT_TRUE(programDir.isValid() && workDir.isValid());
    const QString record = programDir.filePath(QStringLiteral("record"));
    const QString program = programDir.filePath(QStringLiteral("dwellguide"));
    {
        // The block closes the script before it is run: its text is flushed, and Linux refuses to
        // execute a file that is still open for writing.
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The record gets its final name only by the move, once it is complete, so the wait below
        // cannot read half of it. The argument count proves that an empty topic arrives as an
        // argument.
        script.write("#!/bin/sh\n"
                     "printf '%s\\n' \"$PWD\" \"$#\" \"$@\" > \"$0.tmp\"\n"
                     "mv \"$0.tmp\" '" + record.toUtf8() + "'\n");
    }
    ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    const QString oldWorkDir = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(workDir.path()));
    // A shell given the last topic would create x in the working folder; here it must arrive as
    // one argument, semicolon and blanks included.
    const struct {
        QString Topic;
        QByteArray Arguments;
    } cases[] = {
        {QStringLiteral("4.10"), "2\nhelp/englisch.txt\n4.10\n"},
        {QString(), "2\nhelp/englisch.txt\n\n"},
        {QStringLiteral("6.1; touch x"), "2\nhelp/englisch.txt\n6.1; touch x\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Topic.toStdString());
        // Without this the wait would end at once on the previous case's record.
        QFile::remove(record);
        StartHelp(c.Topic, program);
        // Waits at most 100 times 50 ms, 5 seconds; if no record comes, the open below fails the
        // test.
        for (int i = 0; i < 100 && !QFile::exists(record); ++i)
            QThread::msleep(50);
        QFile file(record);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QDir(workDir.path()).canonicalPath().toUtf8() + '\n' + c.Arguments);
    }
    // The working folder belongs to the whole process and has to be left before workDir's
    // destructor deletes it.
    QDir::setCurrent(oldWorkDir);
    EXPECT_FALSE(QFile::exists(workDir.filePath(QStringLiteral("x"))));
}

} // namespace
