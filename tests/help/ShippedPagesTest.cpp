// The shipped help as the programs find it in the build's program folder: the content file's
// bytes and every page the viewer will open. Faults here show up to the user as an empty or
// garbled help page, or as a keyword that cannot be reached.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

const QString ProgramDir = QStringLiteral(DWELL_PROGRAM_DIR);

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One shipped language: its content file in help/, the folder of its pages under help/ as the
// content file names them, and its welcome page in the program folder.
struct Language {
    const char *Content;
    const char *PageFolder;
    const char *Welcome;
};

const Language Languages[] = {
    {"englisch.txt", "", "welcome.rtf"},
    {"deutsch.txt", "de/", "welcome_de.rtf"},
};

QList<QByteArray> ContentLines(const Language &language)
{
    QByteArray data = ReadAll(ProgramDir + QStringLiteral("/help/") + QLatin1String(language.Content));
    if (data.endsWith("\r\n"))
        data.chop(2);
    return data.split('\n');
}

// The page file field of each entry line that names one.
QStringList NamedPages(const Language &language)
{
    QStringList pages;
    for (const QByteArray &line : ContentLines(language)) {
        const QList<QByteArray> fields = line.trimmed().split(';');
        if (fields.size() >= 3 && !fields[2].isEmpty())
            pages << QString::fromLatin1(fields[2]);
    }
    return pages;
}

// A page must be an RTF document a word processor could have written: a cp1252 header, groups
// that close, and pictures whose hex data is the PNG their size words describe.
void ExpectSoundPage(const QString &path)
{
    SCOPED_TRACE(path.toStdString());
    const QByteArray rtf = ReadAll(path);
    ASSERT_FALSE(rtf.isEmpty());
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0"));
    EXPECT_TRUE(rtf.contains("{\\fonttbl"));
    EXPECT_TRUE(rtf.contains("{\\colortbl"));

    int depth = 0;
    bool closedEarly = false;
    for (int i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '\\') {
            ++i; // an escaped brace or backslash is text
        } else if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (--depth == 0 && rtf.mid(i + 1).trimmed().size() > 0)
                closedEarly = true;
        }
        ASSERT_GE(depth, 0) << "a group closes that was never opened, at byte " << i;
    }
    EXPECT_EQ(depth, 0);
    EXPECT_FALSE(closedEarly) << "text after the document's last brace";
    EXPECT_EQ(std::find_if(rtf.begin(), rtf.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }),
              rtf.end())
        << "RTF carries characters beyond ASCII as \\'xx";

    static const QRegularExpression pict(
        QStringLiteral("\\{\\\\pict\\\\pngblip\\\\picw(\\d+)\\\\pich(\\d+)[^\\s]*\\s+([0-9a-f\\s]+)\\}"));
    auto pictures = pict.globalMatch(QString::fromLatin1(rtf));
    while (pictures.hasNext()) {
        const auto m = pictures.next();
        const QByteArray png = QByteArray::fromHex(m.captured(3).remove(QRegularExpression(QStringLiteral("\\s"))).toLatin1());
        ASSERT_GE(png.size(), 24);
        EXPECT_TRUE(png.startsWith("\x89PNG\r\n\x1a\n"));
        const auto word = [&](int at) {
            return (quint32(quint8(png[at])) << 24) | (quint32(quint8(png[at + 1])) << 16) |
                   (quint32(quint8(png[at + 2])) << 8) | quint32(quint8(png[at + 3]));
        };
        EXPECT_EQ(word(16), m.captured(1).toUInt());
        EXPECT_EQ(word(20), m.captured(2).toUInt());
    }
    EXPECT_EQ(rtf.count("{\\pict"), rtf.count("\\pngblip")) << "every picture is a PNG";
}

class ShippedLanguage : public ::testing::TestWithParam<Language> {};

TEST_P(ShippedLanguage, ContentFileIsCodePage1252TextWithCrLfLineEnds)
{
    const QByteArray data = ReadAll(ProgramDir + QStringLiteral("/help/") + QLatin1String(GetParam().Content));
    ASSERT_FALSE(data.isEmpty());
    EXPECT_TRUE(data.startsWith("content\r\n"));
    EXPECT_TRUE(data.endsWith("questions_end\r\n"));
    EXPECT_EQ(data.count('\n'), data.count("\r\n")) << "a line ends in LF alone";
    EXPECT_EQ(data.count('\r'), data.count("\r\n")) << "a bare CR splits a line";
    for (unsigned char c : data) {
        // Bytes code page 1252 leaves undefined would show as boxes in titles.
        EXPECT_TRUE(c != 0x81 && c != 0x8d && c != 0x8f && c != 0x90 && c != 0x9d) << int(c);
        EXPECT_FALSE(c < 0x20 && c != '\r' && c != '\n') << "control byte " << int(c);
    }
}

TEST_P(ShippedLanguage, KeywordsHaveNoStrayBlanksOrCapitals)
{
    // A blank after a comma, or a capital letter, sorts a keyword away from where a user
    // typing a lower-case search word looks for it.
    for (const QByteArray &raw : ContentLines(GetParam())) {
        const QByteArray line = raw.trimmed();
        const QList<QByteArray> fields = line.split(';');
        if (fields.size() < 4)
            continue;
        const QByteArray rest = line.mid(fields[0].size() + fields[1].size() + fields[2].size() + 3);
        const int open = rest.indexOf('['), close = rest.indexOf(']');
        if (open < 0 || close < open)
            continue;
        for (const QByteArray &keyword : rest.mid(open + 1, close - open - 1).split(',')) {
            SCOPED_TRACE(line.toStdString());
            EXPECT_FALSE(keyword.isEmpty());
            EXPECT_EQ(keyword, keyword.trimmed());
            // Capital umlauts too: the file's letters are code page 1252, which is Latin-1 there.
            EXPECT_EQ(QString::fromLatin1(keyword), QString::fromLatin1(keyword).toLower());
        }
    }
}

TEST_P(ShippedLanguage, EveryNamedPageIsASoundRtfDocument)
{
    const QStringList pages = NamedPages(GetParam());
    ASSERT_FALSE(pages.isEmpty());
    for (const QString &page : pages) {
        EXPECT_TRUE(page.startsWith(QLatin1String(GetParam().PageFolder))) << page.toStdString();
        ExpectSoundPage(ProgramDir + QStringLiteral("/help/") + page);
    }
    ExpectSoundPage(ProgramDir + QLatin1Char('/') + QLatin1String(GetParam().Welcome));
}

TEST_P(ShippedLanguage, EveryPageAndVideoInItsHelpFolderBelongsToAText)
{
    // A page no line names can never be shown; a video is found beside its page by name.
    const QStringList pages = NamedPages(GetParam());
    const QString folder = QLatin1String(GetParam().PageFolder);
    const QDir help(ProgramDir + QStringLiteral("/help/") + folder);
    for (const QString &file : help.entryList({QStringLiteral("*.rtf")}, QDir::Files))
        EXPECT_TRUE(pages.contains(folder + file)) << file.toStdString();
    for (const QString &video : help.entryList({QStringLiteral("*.avi")}, QDir::Files)) {
        const QString page = folder + QFileInfo(video).completeBaseName() + QStringLiteral(".rtf");
        EXPECT_TRUE(pages.contains(page)) << video.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(help.filePath(QLatin1String(GetParam().Welcome))))
        << "the welcome page belongs in the program folder";
}

INSTANTIATE_TEST_SUITE_P(Languages, ShippedLanguage, ::testing::ValuesIn(Languages),
                         [](const ::testing::TestParamInfo<Language> &info) {
                             return std::string(info.param.Content).substr(0, std::string(info.param.Content).find('.'));
                         });

// The German pages show the same videos as the English ones (the German programs' own once
// they are recorded): a German reader finds a video button wherever an English one does.
TEST(ShippedPages, GermanPagesHaveTheVideosOfTheEnglishOnes)
{
    const QDir help(ProgramDir + QStringLiteral("/help"));
    const QStringList english = help.entryList({QStringLiteral("*.avi")}, QDir::Files);
    ASSERT_FALSE(english.isEmpty());
    EXPECT_EQ(QDir(help.filePath(QStringLiteral("de"))).entryList({QStringLiteral("*.avi")}, QDir::Files), english);
}

} // namespace
