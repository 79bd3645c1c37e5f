// Starting the help viewer as a process of its own.
#include "StartHelp.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

TEST(StartHelp, ArgumentsAreTheContentFileAndTheTopic)
{
    EXPECT_EQ(HelpArguments(QStringLiteral("4.10")),
              (QStringList{QStringLiteral("help/englisch.txt"), QStringLiteral("4.10")}));
    EXPECT_EQ(HelpArguments(QString()),
              (QStringList{QStringLiteral("help/englisch.txt"), QString()}));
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
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n"
                     "printf '%s\\n' \"$PWD\" \"$#\" \"$@\" > \"$0.tmp\"\n"
                     "mv \"$0.tmp\" '" + record.toUtf8() + "'\n");
    }
    ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    const QString oldWorkDir = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(workDir.path()));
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
        QFile::remove(record);
        StartHelp(c.Topic, program);
        for (int i = 0; i < 100 && !QFile::exists(record); ++i)
            QThread::msleep(50);
        QFile file(record);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QDir(workDir.path()).canonicalPath().toUtf8() + '\n' + c.Arguments);
    }
    QDir::setCurrent(oldWorkDir);
    EXPECT_FALSE(QFile::exists(workDir.filePath(QStringLiteral("x"))));
}

} // namespace
