// The German help names the windows, buttons, labels and messages as the German programs show
// them. A reader who looks for the "Abbrechen" the help tells them to dwell on, while the
// program shows "Abbruch", is stuck; so every name an English page gives that the programs
// translate must reach the German page as its translation.
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

const QString SourceDir = QStringLiteral(DWELL_SOURCE_DIR);

QString ReadText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Labels end in a colon and group titles are padded with blanks; the help names them without.
QString Bare(const QString &name)
{
    QString bare = name.trimmed();
    if (bare.endsWith(QLatin1Char(':')))
        bare.chop(1);
    return bare.trimmed();
}

// Every English text of the German catalogue with all its translations (one text may be
// translated in several windows).
QHash<QString, QSet<QString>> Translations()
{
    QHash<QString, QSet<QString>> result;
    QFile file(SourceDir + QStringLiteral("/translations/dwell_de.ts"));
    if (!file.open(QIODevice::ReadOnly))
        return result;
    QXmlStreamReader xml(&file);
    QString source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("source"))
            source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation"))
            result[Bare(source)].insert(Bare(xml.readElementText()));
    }
    return result;
}

// The names a page gives: bold text, quoted text (with the quotes of the page's language) and
// the cells of its tables below their header rows.
QSet<QString> NamesOnPage(const QString &text, const QRegularExpression &quoted)
{
    QSet<QString> names;
    static const QRegularExpression bold(QStringLiteral("\\*\\*(.+?)\\*\\*"));
    for (const QRegularExpression *re : {&bold, &quoted})
        for (auto it = re->globalMatch(text); it.hasNext();)
            names.insert(Bare(it.next().captured(1)));
    bool inTable = false;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const bool row = line.startsWith(QLatin1Char('|'));
        if (row && inTable) {
            QString cells = line.trimmed();
            cells = cells.mid(1, cells.endsWith(QLatin1Char('|')) ? cells.size() - 2 : -1);
            for (const QString &cell : cells.split(QLatin1Char('|')))
                names.insert(Bare(cell));
        }
        inTable = row;
    }
    return names;
}

// Tool pictures carry English words of their own; the German help names what is seen.
const QSet<QString> LetteredPictures = {QStringLiteral("Edge"), QStringLiteral("Fill")};

TEST(GermanHelpNames, EveryTranslatedNameOfAnEnglishPageIsTheGermanPagesName)
{
    const QHash<QString, QSet<QString>> translations = Translations();
    ASSERT_TRUE(translations.contains(QStringLiteral("Cancel")));
    static const QRegularExpression englishQuote(QStringLiteral("\"(.+?)\""));
    static const QRegularExpression germanQuote(QStringLiteral("\u201e(.+?)\u201c"));

    QList<QPair<QString, QString>> pages = {{QStringLiteral("help/src/welcome.txt"),
                                             QStringLiteral("help/src/welcome_de.txt")}};
    const QDir english(SourceDir + QStringLiteral("/help/src/pages"));
    for (const QString &name : english.entryList({QStringLiteral("*.txt")}, QDir::Files))
        pages.append({QStringLiteral("help/src/pages/") + name, QStringLiteral("help/src/pages_de/") + name});
    ASSERT_GT(pages.size(), 50);

    for (const auto &[englishPage, germanPage] : pages) {
        SCOPED_TRACE(germanPage.toStdString());
        const QString germanText = ReadText(SourceDir + QLatin1Char('/') + germanPage);
        ASSERT_FALSE(germanText.isEmpty());
        const QSet<QString> german = NamesOnPage(germanText, germanQuote);
        for (const QString &name : NamesOnPage(ReadText(SourceDir + QLatin1Char('/') + englishPage), englishQuote)) {
            const auto found = translations.constFind(name);
            if (found == translations.constEnd())
                continue;
            if (LetteredPictures.contains(name) && german.contains(name))
                continue;
            EXPECT_TRUE(found->intersects(german))
                << "\"" << name.toStdString() << "\" is \"" << QStringList(found->values()).join(" / ").toStdString()
                << "\" in the German programs";
        }
    }
}

// The screenshot script finds the German windows by their titles; a title the programs do not
// show leaves that screenshot out without a word in the help.
TEST(GermanHelpNames, TheScreenshotScriptLooksForTheGermanWindowTitles)
{
    const QHash<QString, QSet<QString>> translations = Translations();
    const QString script = ReadText(SourceDir + QStringLiteral("/tools/make_help_media.sh"));
    static const QRegularExpression table(QStringLiteral("titles=\\(\\n(.*?)\\n\\s*\\)"),
                                          QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch block = table.match(script);
    ASSERT_TRUE(block.hasMatch());
    static const QRegularExpression entry(QStringLiteral("\\[([^\\]]+)\\]=\"([^\"]*)\""));
    int entries = 0;
    for (auto it = entry.globalMatch(block.captured(1)); it.hasNext(); ++entries) {
        const QRegularExpressionMatch m = it.next();
        SCOPED_TRACE(m.captured(1).toStdString());
        EXPECT_TRUE(translations.value(m.captured(1)).contains(m.captured(2))) << m.captured(2).toStdString();
    }
    EXPECT_GT(entries, 0);
}

} // namespace
