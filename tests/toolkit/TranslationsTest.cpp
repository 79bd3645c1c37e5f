// The programs' texts and their translations: every text a user sees goes through Qt's
// translation, every catalogue holds every text of the code, translated, and the language is
// chosen as the user asked.
#include "ScopedLanguage.h"
#include "TLanguage.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// The path is compiled in, so the tests find the sources from whatever folder they are started in.
const QString SourceDir = QStringLiteral(DWELL_SOURCE_DIR);

QString Read(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// "context: source" of every message of a catalogue that is not translated, and of every
// text it keeps that the code no longer has.
QStringList Untranslated(const QString &tsFile)
{
    // The reader walks the catalogue once. Name and source are kept until the translation that
    // belongs to them comes, which works because a catalogue puts a context's name before its
    // messages and a source before its translation.
    QStringList found;
    QFile file(tsFile);
    // An unreadable catalogue is itself a finding; an empty list would mean that all is
    // translated.
    if (!file.open(QIODevice::ReadOnly))
        return {tsFile + QStringLiteral(" cannot be read")};
    QXmlStreamReader xml(&file);
    QString context, source;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("source"))
            source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation")) {
            // The attribute has to be read first: readElementText moves the reader on to the end
            // of the element, where it is gone.
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            const QString text = xml.readElementText();
            // A type marks a message as unfinished or dropped, whether or not it has text. Cancel
            // in TfrmMsg, marked vanished, is listed as "TfrmMsg: Cancel (vanished)"; without type
            // and text the entry ends in "(empty)".
            if (!type.isEmpty() || text.isEmpty())
                found << context + QStringLiteral(": ") + source + QStringLiteral(" (") +
                             (type.isEmpty() ? QStringLiteral("empty") : type) + QLatin1Char(')');
        }
    }
    // Broken XML ends the loop just as the end of the file does, so without this check a damaged
    // catalogue could look complete.
    if (xml.hasError())
        found << tsFile + QStringLiteral(": ") + xml.errorString();
    return found;
}

QStringList Catalogues()
{
    QStringList files;
    for (const QString &name : QDir(SourceDir + QStringLiteral("/translations")).entryList({QStringLiteral("*.ts")}))
        files << SourceDir + QStringLiteral("/translations/") + name;
    return files;
}

TEST(Translations, EveryCatalogueTranslatesEveryTextItHolds)
{
    // Without a catalogue the loop would check nothing and pass.
    ASSERT_FALSE(Catalogues().isEmpty());
    for (const QString &ts : Catalogues()) {
        SCOPED_TRACE(ts.toStdString());
        for (const QString &miss : Untranslated(ts))
            ADD_FAILURE() << miss.toStdString();
    }
}

// lupdate run over the code into a copy of each catalogue: a text the catalogue lacks arrives
// unfinished, one the code dropped stays behind as vanished.
TEST(Translations, EveryCatalogueHoldsEveryTextOfTheCode)
{
    for (const QString &ts : Catalogues()) {
        SCOPED_TRACE(ts.toStdString());
        QTemporaryDir dir;
        const QString copy = dir.filePath(QFileInfo(ts).fileName());
        ASSERT_TRUE(QFile::copy(ts, copy));
        // The copy takes over the permissions of the original, so from a read-only source tree it
        // would be read-only too and lupdate could not write to it.
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        QProcess lupdate;
        lupdate.setWorkingDirectory(SourceDir);
        lupdate.start(QStringLiteral(DWELL_LUPDATE), {QStringLiteral("-locations"), QStringLiteral("none"),
                                                     QStringLiteral("toolkit"), QStringLiteral("paint"),
                                                     QStringLiteral("viewer"), QStringLiteral("-ts"), copy});
        ASSERT_TRUE(lupdate.waitForFinished(120000));
        ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();
        for (const QString &miss : Untranslated(copy))
            ADD_FAILURE() << miss.toStdString();
    }
}

// String literals given to calls that show text, outside tr() and translate(). The calls are
// found by name: Qt's own setters, the message box and notes, and the windows' helpers that
// make captioned controls.
QStringList UntranslatedLiterals(const QString &code)
{
    // The match ends right behind the opening bracket, where the bracket count below begins, and
    // group 1 is the name for the report. A new helper that shows text has to be added here, or
    // the scan passes over its literals.
    static const QRegularExpression call(QStringLiteral(
        "\\b(setText|setWindowTitle|setToolTip|setAccessibleName|setAccessibleDescription|setPlaceholderText|"
        "setPlainText|ShowNote|ShowDwellNote|ShowMsg|ShowNotice|AskUser|Prepare|ShowCaption|"
        "ShowCaptionWithHelpGlyph|MakeButton|MakeCaptionButton|MakeGlyphButton|MakeLabel|ColumnButton|QLabel|"
        "QGroupBox|TBrowserForm|button|label|group|numberRow|NumberExecute|Fail|fail|report|ShowError)\\s*\\("));
    static const QRegularExpression literal(QStringLiteral("\"(?:[^\"\\\\]|\\\\.)*\""));
    // Tested against the arguments up to the literal, hence the $: they must end in a call just
    // opened, as in tr(, or, for the second alternative, in translate( with its context and a
    // comma. The \b keeps a name such as substr( from counting as tr(.
    static const QRegularExpression translatedBefore(QStringLiteral(
        "(\\btr|translate|QT_TR_NOOP|QT_TRANSLATE_NOOP)\\s*\\(\\s*$|(translate|QT_TRANSLATE_NOOP)\\s*\\(\\s*\"[^\"]*\"\\s*,\\s*$"));
    static const QRegularExpression letter(QStringLiteral("[A-Za-z]"));
    static const QRegularExpression escape(QStringLiteral("\\\\(u[0-9A-Fa-f]{4}|x[0-9A-Fa-f]+|.)"));
    // Never translated: names of file formats and file name endings, each language's name in
    // that language, the programs' names, the object names of controls (ECB..., EC...) and the
    // names of glyph pictures.
    static const QStringList exceptions{
        QStringLiteral(".jpg"), QStringLiteral(".bmp"), QStringLiteral("JPEG/JPE/JPG"),
        QStringLiteral("BMP - Windows Bitmap"), QStringLiteral("GIF - Graphics Interchange Format"),
        QStringLiteral("PNG - Portable Network Graphic"), QStringLiteral("English"), QStringLiteral("Deutsch"),
        QStringLiteral("Dwellpaint"), QStringLiteral("Dwellguide"), QStringLiteral("eye")};
    static const QRegularExpression nameLike(QStringLiteral("^(ECB?[A-Z]\\w*(%1)?|tool_\\w+)$"));

    // Comments away, literals kept whole.
    QString text;
    // Each branch moves i on by at least one character, so the loop ends. Literals are taken
    // whole, so two slashes or an apostrophe inside quotes start nothing.
    for (qsizetype i = 0; i < code.size();) {
        if (code.mid(i, 2) == QLatin1String("//")) {
            const qsizetype end = code.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? code.size() : end;
        } else if (code[i] == QLatin1Char('"')) {
            // Anchored at i, as a free search would find some later literal instead. A quote that
            // opens no complete literal is copied alone.
            const QRegularExpressionMatch m = literal.match(code, i, QRegularExpression::NormalMatch,
                                                            QRegularExpression::AnchorAtOffsetMatchOption);
            const qsizetype length = m.hasMatch() ? m.capturedLength() : 1;
            text += code.mid(i, length);
            i += length;
        } else if (code[i] == QLatin1Char('\'') && i + 2 < code.size()) {
            // A double quote written as a character would otherwise open a string and swallow the
            // code up to the next one. A backslash steps over two characters, so the apostrophe in
            // '\'' does not end the literal early.
            qsizetype j = i + 1;
            while (j < code.size() && code[j] != QLatin1Char('\''))
                j += code[j] == QLatin1Char('\\') ? 2 : 1;
            text += code.mid(i, j + 1 - i);
            i = j + 1;
        } else {
            text += code[i++];
        }
    }

    QStringList found;
    // The search goes on right behind the opening bracket, so a listed call nested in the
    // arguments of another is scanned itself as well.
    for (auto it = call.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        qsizetype j = m.capturedEnd();
        // Depth starts at 1 for the bracket already matched. In setText(tr("Oops")) it goes to 2
        // and back to 0, and the last ++j leaves j one past the closing bracket, so arguments
        // becomes tr("Oops").
        for (int depth = 1; j < text.size() && depth > 0; ++j) {
            if (text[j] == QLatin1Char('"')) {
                const QRegularExpressionMatch l = literal.match(text, j, QRegularExpression::NormalMatch,
                                                                QRegularExpression::AnchorAtOffsetMatchOption);
                j += (l.hasMatch() ? l.capturedLength() : 1) - 1;
                continue;
            }
            depth += text[j] == QLatin1Char('(') ? 1 : text[j] == QLatin1Char(')') ? -1 : 0;
        }
        const QString arguments = text.mid(m.capturedEnd(), j - 1 - m.capturedEnd());
        bool previousTranslated = false;
        qsizetype previousEnd = -1;
        for (auto l = literal.globalMatch(arguments); l.hasNext();) {
            const QRegularExpressionMatch lit = l.next();
            const QString before = arguments.left(lit.capturedStart());
            // A literal right after another continues it.
            const bool continued = previousEnd >= 0 && arguments.mid(previousEnd, lit.capturedStart() - previousEnd)
                                                           .trimmed()
                                                           .isEmpty();
            // In translate("X", "Oops " "more") the comma keeps "Oops " from continuing "X", so it
            // is judged by what stands before it. Only blanks part "more" from it, so "more" takes
            // over its verdict.
            const bool translated = continued ? previousTranslated : translatedBefore.match(before).hasMatch();
            previousTranslated = translated;
            previousEnd = lit.capturedEnd();
            const QString value = lit.captured().mid(1, lit.capturedLength() - 2);
            // Escapes ("\u25B2", "\n") are no words: symbols and line breaks need no translation.
            const QString words = QString(value).remove(escape);
            // For example, "..." has no letter, ".jpg" is an exception and "ECOK" looks like an
            // object name, while "\nOops" still has the word Oops and is reported.
            if (translated || !words.contains(letter) || exceptions.contains(value) || nameLike.match(value).hasMatch())
                continue;
            found << m.captured(1) + QStringLiteral("(... \"") + value + QStringLiteral("\" ...)");
        }
    }
    return found;
}

TEST(Translations, EveryTextShownInAWindowGoesThroughTranslation)
{
    // A missing folder yields no files and no failure, so with a wrong SourceDir the test would
    // pass without this count.
    int files = 0;
    for (const char *folder : {"paint/windows", "paint/engine", "toolkit", "viewer"}) {
        QDirIterator it(SourceDir + QLatin1Char('/') + QLatin1String(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            ++files;
            for (const QString &found : UntranslatedLiterals(Read(file)))
                ADD_FAILURE() << QDir(SourceDir).relativeFilePath(file).toStdString() << ": " << found.toStdString();
        }
    }
    EXPECT_GT(files, 0) << "no sources under " << SourceDir.toStdString();
}

// The scan itself: what it must catch and what it must let pass.
TEST(Translations, TheScanCatchesALiteralCaptionAndPassesTranslatedOnes)
{
    const struct {
        const char *Code;
        bool Caught;
    } cases[] = {
        {"button->setText(QStringLiteral(\"Oops\"));", true},
        {"setWindowTitle(\"Oops\");", true},
        {"ShowMsg(this, QStringLiteral(\"Oops\"), mbsOK, mkError, QStringLiteral(\"3.3\"));", true},
        {"b->setAccessibleName(QString::fromLatin1(\"Oops\"));", true},
        {"button->setText(tr(\"Oops\"));", false},
        {"ShowMsg(this, QCoreApplication::translate(\"X\", \"Oops \"\n \"more\"), mbsOK, mkError);", false},
        {"// button->setText(QStringLiteral(\"Oops\"));", false},
        {"setText(QStringLiteral(\"...\"));", false},
        {"MakeCaptionButton(this, QStringLiteral(\"\\u25B2\"));", false},
        {"setText(QStringLiteral(\"\\nOops\"));", true},
        {"Label4->setText(QStringLiteral(\".jpg\"));", false},
        {"MakeButton(this, QStringLiteral(\"ECOK\"), tr(\"OK\"));", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Code);
        EXPECT_EQ(!UntranslatedLiterals(QString::fromUtf8(c.Code)).isEmpty(), c.Caught);
    }
}

TEST(Language, TheSettingOverridesTheDesktopAndUnknownOnesAreEnglish)
{
    // A setting that is not blank decides alone: "fr" on a German desktop gives "en", not "de".
    // The desktop counts only for an empty setting, and by its language part, so de_AT gives "de".
    const struct {
        const char *Setting;
        const char *Desktop;
        const char *Chosen;
    } cases[] = {
        {"", "de_DE.UTF-8", "de"},     {"", "de_AT", "de"},           {"", "en_GB.UTF-8", "en"},
        {"", "C.UTF-8", "en"},         {"", "POSIX", "en"},           {"", "", "en"},
        {"", "fr_FR.UTF-8", "en"},     {"en", "de_DE.UTF-8", "en"},   {"de", "en_US.UTF-8", "de"},
        {" de ", "C", "de"},           {"fr", "de_DE.UTF-8", "en"},   {"nonsense", "de_DE", "en"},
        {"", "de_DE.UTF-8@euro", "de"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.Setting) + " / " + c.Desktop);
        EXPECT_EQ(TLanguage::Choose(QString::fromUtf8(c.Setting), QString::fromUtf8(c.Desktop)),
                  QString::fromUtf8(c.Chosen));
    }
}

// The first one set of LC_ALL, LC_MESSAGES and LANG, as the C library reads them.
TEST(Language, TheDesktopLocaleIsLcAllThenLcMessagesThenLang)
{
    // qgetenv gives a null array for an unset variable and an empty one for a variable set to
    // nothing. The restoring loop needs the difference to unset the first and write back the
    // second.
    const QByteArray saved[] = {qgetenv("LC_ALL"), qgetenv("LC_MESSAGES"), qgetenv("LANG")};
    const char *names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    const struct {
        const char *Values[3];
        const char *Expected;
    } cases[] = {
        {{"de_DE.UTF-8", "en_US.UTF-8", "en_US.UTF-8"}, "de_DE.UTF-8"},
        {{"", "de_DE.UTF-8", "en_US.UTF-8"}, "de_DE.UTF-8"},
        {{"", "", "de_CH.UTF-8"}, "de_CH.UTF-8"},
        {{"", "", ""}, ""},
    };
    for (const auto &c : cases) {
        for (int i = 0; i < 3; ++i)
            qputenv(names[i], c.Values[i]);
        // With ASSERT in place of EXPECT a failure would leave the test here, and the process
        // would keep the changed variables.
        EXPECT_EQ(TLanguage::DesktopLocaleName(), QString::fromUtf8(c.Expected));
    }
    for (int i = 0; i < 3; ++i) {
        if (saved[i].isNull())
            qunsetenv(names[i]);
        else
            qputenv(names[i], saved[i]);
    }
}

TEST(Language, GermanTranslatesAndSetsTheDefaultLocaleAndEnglishComesBack)
{
    {
        // The inner scope ends this object's life before the checks below it, which expect English
        // to be back by then.
        const ScopedLanguage german(QStringLiteral("de"));
        EXPECT_EQ(QLocale().language(), QLocale::German);
        // translate returns the source text when it finds no translation, so only the German word
        // proves that the catalogue is loaded.
        EXPECT_EQ(QCoreApplication::translate("TfrmMsg", "Cancel"), QStringLiteral("Abbruch"));
        EXPECT_EQ(QCoreApplication::translate("TOpenForm", "Nothing selected"), QStringLiteral("Nichts ausgewählt"));
    }
    EXPECT_EQ(QLocale().language(), QLocale::English);
    EXPECT_EQ(QCoreApplication::translate("TfrmMsg", "Cancel"), QStringLiteral("Cancel"));
    // A language without a catalogue shows the English texts.
    TLanguage::Install(QStringLiteral("fr"));
    EXPECT_EQ(QCoreApplication::translate("TfrmMsg", "Cancel"), QStringLiteral("Cancel"));
    EXPECT_EQ(QLocale().language(), QLocale::English);
}

} // namespace
