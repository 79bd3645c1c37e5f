// --help and --version, answered by both programs before they need a display, and the files
// and topics left over for the program.
#include "TCommandLine.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

// Readable texts in failure messages.
static void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }
// Stands in the global namespace beside QStringList's own types, where googletest finds it by
// argument-dependent lookup. The separator keeps the borders between arguments visible when an
// argument contains spaces.
static void PrintTo(const QStringList &texts, std::ostream *out) { *out << texts.join(QStringLiteral(" | ")).toStdString(); }

namespace {

// InfoText gets this text as a parameter and must give it back unchanged.
const QString kHelp = QStringLiteral("Usage: prog [FILE]\n");

TEST(CommandLine, HelpAndVersionAreFoundBeforeAnEndOfOptions)
{
    // Built from Version() itself, so these cases fix only the form of the line: program name, one
    // space, number, line end. The next test checks the number's form.
    const QString version = QStringLiteral("prog ") + TCommandLine::Version() + QLatin1Char('\n');
    struct Case {
        QStringList Arguments;
        QString Expected; // empty: the program starts
    };
    // Options are matched whole and from left to right. The first one asked for decides the
    // answer, operands before it do not matter, and "--" ends the search, so a "--help" after it
    // gives no text.
    const Case cases[] = {
        {{}, {}},
        {{QStringLiteral("picture.jpg")}, {}},
        {{QStringLiteral("--help")}, kHelp},
        {{QStringLiteral("-h")}, kHelp},
        {{QStringLiteral("--version")}, version},
        {{QStringLiteral("-V")}, version},
        {{QStringLiteral("picture.jpg"), QStringLiteral("--version")}, version},
        {{QStringLiteral("--version"), QStringLiteral("--help")}, version}, // the first one asked
        {{QStringLiteral("--"), QStringLiteral("--help")}, {}},             // a file named --help
        {{QStringLiteral("--helpful")}, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TCommandLine::InfoText(c.Arguments, QStringLiteral("prog"), kHelp), c.Expected) << c.Arguments.join(' ').toStdString();
}

TEST(CommandLine, VersionIsTheProjectsDottedNumber)
{
    // The pattern is anchored at both ends, so a number with a suffix such as 1.2.3-beta would
    // fail.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$")).match(TCommandLine::Version()).hasMatch())
        << TCommandLine::Version().toStdString();
}

TEST(CommandLine, OperandsLeaveOutTheEndOfOptionsAndNameTheFirstUnknownOption)
{
    struct Case {
        QStringList Arguments;
        QStringList Operands;
        QString Unknown;
    };
    // With -x a.jpg --y, both options are left out of the operands but only -x is reported. Only
    // the first "--" is dropped: a second one is an operand, and so is whatever follows the first,
    // even with a leading dash. A single "-" is an operand too.
    const Case cases[] = {
        {{QStringLiteral("a.jpg")}, {QStringLiteral("a.jpg")}, {}},
        {{QStringLiteral("help/englisch.txt"), QStringLiteral("6.1")}, {QStringLiteral("help/englisch.txt"), QStringLiteral("6.1")}, {}},
        {{QStringLiteral("-x"), QStringLiteral("a.jpg"), QStringLiteral("--y")}, {QStringLiteral("a.jpg")}, QStringLiteral("-x")},
        {{QStringLiteral("--"), QStringLiteral("-a.jpg"), QStringLiteral("--")}, {QStringLiteral("-a.jpg"), QStringLiteral("--")}, {}},
        {{QStringLiteral("-")}, {QStringLiteral("-")}, {}},
    };
    for (const Case &c : cases) {
        // Fresh for each case, so a name reported by an earlier case cannot pass for this one's.
        // It has to stay empty when there is no unknown option.
        QString unknown;
        EXPECT_EQ(TCommandLine::Operands(c.Arguments, &unknown), c.Operands) << c.Arguments.join(' ').toStdString();
        EXPECT_EQ(unknown, c.Unknown) << c.Arguments.join(' ').toStdString();
    }
}

// The real programs, with no display of any kind: the answer comes on standard output and the
// exit code is 0, where the programs used to abort or open their window.
TEST(CommandLine, ProgramsAnswerHelpAndVersionWithoutADisplay)
{
    // The rest of the environment is kept and only the display settings go. QT_QPA_PLATFORM goes
    // too, as a headless platform set for the tests would otherwise stand in for the display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    for (const char *program : {"dwellpaint", "dwellguide"}) {
        for (const char *option : {"--version", "--help"}) {
            SCOPED_TRACE(std::string(program) + " " + option);
            QProcess process;
            process.setProcessEnvironment(env);
            process.start(QStringLiteral(DWELL_PROGRAM_DIR "/") + QLatin1String(program), {QLatin1String(option)});
            // Also false when the program could not be started. The assertion ends the whole test,
            // and QProcess kills a program that is still running when it is destroyed.
            ASSERT_TRUE(process.waitForFinished(20000));
            // Checked before the exit code, which means nothing after a crash.
            EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
            const QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
            // The version line is compared whole, including its line end. Of the help only the
            // beginning is checked, so its text can change without touching this test.
            if (QLatin1String(option) == QLatin1String("--version"))
                EXPECT_EQ(out, QLatin1String(program) + QLatin1Char(' ') + TCommandLine::Version() + QLatin1Char('\n'));
            else
                EXPECT_TRUE(out.startsWith(QStringLiteral("Usage: ") + QLatin1String(program))) << out.toStdString();
        }
    }
}

} // namespace
