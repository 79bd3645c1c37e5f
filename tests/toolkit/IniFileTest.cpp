// The INI reader and writer at the edges of the file format.
#include "FileFixture.h"
#include "TIniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class IniFileTest : public FileFixture {
protected:
    IniFileTest() : FileFixture(QStringLiteral("test.ini")) {}
};

TEST_F(IniFileTest, ReadsWhatTheRulesSay)
{
    WriteFile("Loose=outside any section\n"
              "[ Main ]\n"
              "\tName\t=\t  two words  \n"
              "Empty=\n"
              "NoEquals\n"
              ";Comment=5\n"
              "Text=a=b\n"
              "Euro=\x80\xE4\n"
              "Dup=first\n"
              "Dup=second\n"
              "[Main2]\n"
              "Name=other\n");
    const TIniFile ini(Path);
    const struct {
        const char *Section;
        const char *Key;
        QString Expected;
    } cases[] = {
        {"main", "NAME", QStringLiteral("two words")},
        {"Main", "Empty", QString()},
        {"Main", "NoEquals", QStringLiteral("default")},
        {"Main", ";Comment", QStringLiteral("default")},
        {"Main", "Text", QStringLiteral("a=b")},
        {"Main", "Euro", QStringLiteral("€ä")},
        {"Main", "Dup", QStringLiteral("first")},
        {"Main", "Loose", QStringLiteral("default")},
        {"Main2", "Name", QStringLiteral("other")},
        {"Missing", "Name", QStringLiteral("default")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.Section) + "/" + c.Key);
        EXPECT_EQ(ini.ReadString(QString::fromLatin1(c.Section), QString::fromLatin1(c.Key),
                                 QStringLiteral("default")),
                  c.Expected);
    }
}

TEST_F(IniFileTest, MissingFileReadsDefaultsAndStaysMissing)
{
    TIniFile ini(Path);
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_TRUE(ini.UpdateFile()); // nothing written, nothing to do
    EXPECT_FALSE(QFile::exists(Path));
}

TEST_F(IniFileTest, AppendingAfterALastLineWithoutLineEnding)
{
    WriteFile("[S]\r\nA=1");
    TIniFile ini(Path);
    ini.WriteString(QStringLiteral("S"), QStringLiteral("B"), QStringLiteral("2"));
    ini.WriteString(QStringLiteral("T"), QStringLiteral("C"), QStringLiteral("3"));
    EXPECT_TRUE(ini.UpdateFile());
    EXPECT_EQ(ReadFile().toStdString(), "[S]\r\nA=1\r\nB=2\r\n\r\n[T]\r\nC=3\r\n");
}

TEST_F(IniFileTest, KeyOfAnEmptySectionFollowsItsHeader)
{
    WriteFile("[S]\n\n; about T\n[T]\nX=1\n");
    TIniFile ini(Path);
    ini.WriteString(QStringLiteral("s"), QStringLiteral("K"), QStringLiteral("v"));
    EXPECT_TRUE(ini.UpdateFile());
    EXPECT_EQ(ReadFile().toStdString(), "[S]\nK=v\n\n; about T\n[T]\nX=1\n");
}

TEST_F(IniFileTest, UnchangedValuesLeaveTheFileUntouched)
{
    const QByteArray before = "[S]\n K =  v  \n";
    WriteFile(before);
    TIniFile ini(Path);
    ini.WriteString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v"));
    EXPECT_TRUE(ini.UpdateFile());
    EXPECT_EQ(ReadFile().toStdString(), before.toStdString());
}

TEST_F(IniFileTest, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    TIniFile ini(Path);
    ini.WriteString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("a\u4E2Db\u0160"));
    EXPECT_TRUE(ini.UpdateFile());
    EXPECT_EQ(ReadFile().toStdString(), "[S]\nK=a?b\x8A\n");
}

} // namespace

namespace {

// A file that ends in a carriage return without a newline: the line must mean the same before
// and after a write adds lines behind it.
TEST_F(IniFileTest, LastLineEndingInABareCarriageReturnReadsTheSameAfterAWrite)
{
    WriteFile(QByteArray("\n[Dwellpaint\r"));
    {
        TIniFile ini(Path);
        ini.WriteString(QStringLiteral("Dwellpaint"), QStringLiteral("DefaultFileName"), QStringLiteral("G"));
        ASSERT_TRUE(ini.UpdateFile());
    }
    const TIniFile back(Path);
    EXPECT_EQ(back.ReadString(QStringLiteral("Dwellpaint"), QStringLiteral("DefaultFileName"), QString()),
              QStringLiteral("G"));
}

} // namespace
