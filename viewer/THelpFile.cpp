/*
 * Turns the bytes of a help contents file into a tree of topics and a sorted keyword list, and
 * searches both. LoadHelpFile reads the file and passes the bytes to ParseHelpFile, which runs
 * ReadSection twice over one shared reader, so the contents must come before the questions.
 * ReadSection parses each line, links the new topic to those before it and finally has BuildIndex
 * chain the keywords. Topics, index entries and items live in the file's Store and point at each
 * other directly, so the links hold only while the Store does and its elements stay in place.
 */
#include "THelpFile.h"

#include "TfrmMsg.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <limits>
#include <utility>
#include <vector>

namespace {

// Code page 1252 at 0x80 .. 0x9F; the undefined places keep their own value.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// One parsed line of the file.
struct TFileLine {
    QByteArray Line;
    std::array<int, 6> Numbers{};
    // From 1 to 5: how many dotted parts the number has, or the level of the line before when a
    // line has no number.
    int Level = 1;
    QByteArray Number;
    QByteArray Title;
    QByteArray PageFile;
    QByteArray Keywords;
    bool HasKeywords = false;
};

// The file's lines, read one after the other.
class TLineReader {
public:
    explicit TLineReader(const QByteArray &data) : FData(data) {}
    bool AtEnd() const { return FPos >= FData.size(); }
    // The next line without its end; an empty line at the end of the file.
    QByteArray ReadLine()
    {
        if (AtEnd())
            return {};
        qsizetype end = FData.indexOf('\n', FPos);
        const qsizetype next = end < 0 ? FData.size() : end + 1;
        if (end < 0)
            end = FData.size();
        // The length test keeps an empty line from looking at the character before its own start.
        // The line "a" ended by CR and LF has length 2 here and comes out as 1.
        qsizetype length = end - FPos;
        if (length > 0 && FData.at(end - 1) == '\r')
            --length;
        QByteArray line = FData.mid(FPos, length);
        FPos = next;
        // Runs on through both sections, so messages give the line's place in the whole file,
        // counted from 1.
        ++FLineNumber;
        return line;
    }
    int LineNumber() const { return FLineNumber; }

private:
    // Only a reference: the bytes must outlive the reader.
    const QByteArray &FData;
    qsizetype FPos = 0;
    int FLineNumber = 0;
};

// A whole 32-bit integer as the platform's conversion reads it: leading blanks, a sign, then
// decimal digits, or hexadecimal after "$" or "0x".
bool ToInteger(const QByteArray &text, int &value)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == '+' || text.at(i) == '-'))
        negative = text.at(i++) == '-';
    int base = 10;
    if (i < text.size() && text.at(i) == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text.at(i) == '0' && (text.at(i + 1) == 'x' || text.at(i + 1) == 'X')) {
        base = 16;
        i += 2;
    }
    // No digits are left, as in an empty text, "-" or "$"; an empty part in a number such as
    // "1..2" fails here.
    if (i >= text.size())
        return false;
    long long v = 0;
    for (; i < text.size(); ++i) {
        const char c = text.at(i);
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        v = v * base + digit;
        // Checking after each digit keeps v far from overflow however long the text is. The bound
        // lets 2147483648 through because with a minus sign it is the smallest int; without one
        // the range check below refuses it.
        if (v > 0x80000000LL)
            return false;
    }
    if (negative)
        v = -v;
    if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min())
        return false;
    value = int(v);
    return true;
}

QString NotAnInteger(const QByteArray &part)
{
    return QStringLiteral("'%1' is not a valid integer value").arg(HelpBytesToText(part));
}

// Fills `fl` from `line`. Returns false with the message when a number part is not an integer.
bool ParseLine(const QByteArray &line, TFileLine &fl, QString &error)
{
    // A full line reads "1.2;Intro;intro.htm;[start]". The caller reuses `fl`, so the texts are
    // cleared here, while Level is kept on purpose for a line without a semicolon.
    fl.Line = line;
    fl.Number.clear();
    fl.Title.clear();
    fl.PageFile.clear();
    fl.Keywords.clear();
    fl.HasKeywords = false;

    const qsizetype p1 = line.indexOf(';');
    if (p1 < 0) {
        // No number: the level of the line before stays.
        fl.Title = line;
        return true;
    }
    fl.Number = line.left(p1);
    fl.Level = 0;
    qsizetype start = 0;
    // Each pass reads one part and adds one level: "2.10.3" takes three passes and ends at level
    // 3. Parts after the fifth are not looked at, so the level stops at 5.
    for (int part = 0; part < 5; ++part) {
        ++fl.Level;
        const qsizetype dot = fl.Number.indexOf('.', start);
        const QByteArray text = dot >= 0 ? fl.Number.mid(start, dot - start) : fl.Number.mid(start, 3);
        int value = 0;
        if (!ToInteger(text, value)) {
            error = NotAnInteger(text);
            return false;
        }
        fl.Numbers[size_t(part)] = value;
        if (dot < 0) {
            fl.Numbers[size_t(part) + 1] = -1;
            break;
        }
        start = dot + 1;
    }

    const qsizetype p2 = line.indexOf(';', p1 + 1);
    // In the line above, p1 is 3 and p2 is 9, so the title starts at 4 and is 9 - 3 - 1 = 5
    // characters long. Without a second semicolon it runs to the end of the line.
    fl.Title = line.mid(p1 + 1, (p2 < 0 ? line.size() : p2) - p1 - 1);
    if (p2 < 0)
        return true;
    const qsizetype p3 = line.indexOf(';', p2 + 1);
    fl.PageFile = line.mid(p2 + 1, (p3 < 0 ? line.size() : p3) - p2 - 1);
    if (p3 < 0)
        return true;
    const qsizetype open = line.indexOf('[', p3 + 1);
    const qsizetype close = line.indexOf(']', p3 + 1);
    if (open >= 0 && close >= 0 && close > open) {
        fl.Keywords = line.mid(open + 1, close - open - 1);
        // Empty brackets count as no keywords; splitting an empty text would give one empty
        // keyword.
        fl.HasKeywords = !fl.Keywords.isEmpty();
    }
    return true;
}

// Filled only when a section was read to its end; after a failure both stay null.
struct TSectionResult {
    THelpText *First = nullptr;
    TIndex *Index = nullptr;
};

// Links the keywords of one section into a sorted list. Sorting the (keyword, text) pairs once
// keeps the load O(n log n); a stable sort keeps each keyword's texts in file order, which is
// what adding them one by one to a sorted list would give.
TIndex *BuildIndex(std::vector<std::pair<QByteArray, THelpText *>> &keys, THelpFile::TStore &store)
{
    // Compares the keyword bytes alone; FindIndexEntry relies on this same byte order.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    TIndex *first = nullptr;
    TIndex *last = nullptr;
    THelpItem *lastItem = nullptr;
    for (auto &[keyword, text] : keys) {
        THelpItem &item = store.Items.emplace_back();
        item.HelpText = text;
        // Equal keywords are neighbours after the sort, so comparing with the last entry is
        // enough. If topic A has "b,a" and topic B has "a", entry "a" gets the items A then B, and
        // entry "b" gets A.
        if (last && last->Keyword == keyword) {
            lastItem->Next = &item;
        } else {
            TIndex &entry = store.Entries.emplace_back();
            entry.Keyword = keyword;
            entry.Items = &item;
            entry.Prev = last;
            if (last)
                last->Next = &entry;
            else
                first = &entry;
            last = &entry;
        }
        lastItem = &item;
    }
    return first;
}

// Reads one section from its start line to its end line (or the end of the file). On failure
// the message goes to `report`, everything the section created is dropped, and reading can go on
// from the line after the failing one.
bool ReadSection(TLineReader &reader, const QByteArray &startLine, const QByteArray &endLine,
                 const QString &folder, THelpFile::TStore &store, const THelpMessageSink &report,
                 TSectionResult &result)
{
    if (reader.ReadLine() != startLine) {
        report(QStringLiteral("Syntax error in content file: missing part \"%1\"!").arg(QString::fromLatin1(startLine)));
        return false;
    }
    // The store also holds the topics of an earlier section; a failure cuts back to this size and
    // leaves those alone. Index entries need no such mark, as they are built only after the last
    // line has parsed.
    const size_t textsBefore = store.Texts.size();
    auto fail = [&](const QString &message) {
        store.Texts.resize(textsBefore);
        report(message);
        return false;
    };

    // Kept outside the loop so that a line without a number finds the level of the line before.
    TFileLine fl;
    int previousLevel = 1;
    THelpText *previous = nullptr;
    THelpText *first = nullptr;
    std::vector<std::pair<QByteArray, THelpText *>> keys;
    // The end of the file closes the section too; a missing end line is no error.
    while (!reader.AtEnd()) {
        const QByteArray line = reader.ReadLine();
        if (line == endLine)
            break;
        QString error;
        if (!ParseLine(line, fl, error))
            return fail(error);

        THelpText &d = store.Texts.emplace_back();
        d.Number = HelpBytesToText(fl.Number);
        d.Title = HelpBytesToText(fl.Title);
        if (!fl.PageFile.isEmpty())
            d.PageFile = folder + QLatin1Char('/') + HelpBytesToText(fl.PageFile);
        d.Level = fl.Level;

        // Prev and Next follow the file's order across all levels, while the parent, child and
        // sibling links below form the tree.
        d.Prev = previous;
        if (previous)
            previous->Next = &d;
        // The line and the section name go in with one call of arg, so a "%3" inside the line's
        // own text is not replaced.
        const auto malformed = [&] {
            return fail(QStringLiteral("Syntax error in content file: line %1 (\"%2\") does not fit into the "
                                       "tree of part \"%3\"!")
                            .arg(reader.LineNumber())
                            .arg(HelpBytesToText(line), QString::fromLatin1(startLine)));
        };
        // A deeper line becomes the first child of the line before, even if it skips a level. The
        // first line has none before it, so it must be at level 1.
        if (d.Level > previousLevel) {
            if (!previous)
                return malformed();
            d.Parent = previous;
            previous->FirstChild = &d;
        } else if (d.Level == previousLevel) {
            if (previous) {
                d.PrevSibling = previous;
                previous->NextSibling = &d;
                d.Parent = previous->Parent;
            }
        } else {
            // Climbs to the nearest ancestor of the same level, which is the latest topic there
            // and so has no next sibling yet. Levels 1, 2, 3, 2 join the last line to the second;
            // levels 1, 3, 2 fail, as no ancestor is at level 2.
            THelpText *s = previous;
            while (s && s->Level != d.Level)
                s = s->Parent;
            if (!s)
                return malformed();
            d.PrevSibling = s;
            s->NextSibling = &d;
            d.Parent = s->Parent;
        }
        if (!first)
            first = &d;
        previous = &d;
        previousLevel = d.Level;

        if (fl.HasKeywords) {
            // Pieces are not trimmed: "a, b" gives "a" and " b" with its blank, which sorts before
            // the letters.
            for (const QByteArray &piece : fl.Keywords.split(','))
                keys.emplace_back(piece, &d);
        }
    }
    result.First = first;
    result.Index = BuildIndex(keys, store);
    return true;
}

// Returns a sink that can be called without a test: the caller's own, or the message box when that
// is empty.
THelpMessageSink OrMessageBox(const THelpMessageSink &report)
{
    if (report)
        return report;
    return [](const QString &message) { ShowMsg(nullptr, message, mbsOK, mkError, QString()); };
}

} // namespace

QString HelpBytesToText(const QByteArray &Bytes)
{
    QString text(Bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char c : Bytes) {
        // A plain char may be signed; without the cast, bytes from 0x80 up could be negative and
        // miss the range test.
        const auto b = static_cast<unsigned char>(c);
        *out++ = (b >= 0x80 && b < 0xA0) ? QChar(kHigh[b - 0x80]) : QChar(b);
    }
    return text;
}

// The reverse of HelpBytesToText, which gives back the same bytes for any text that came from it.
// A character without a byte becomes "?", and one stored as two UTF-16 units becomes two.
QByteArray HelpTextToBytes(const QString &Text)
{
    QByteArray bytes;
    bytes.reserve(Text.size());
    for (const QChar ch : Text) {
        const char16_t u = ch.unicode();
        if (u < 0x80 || (u >= 0xA0 && u < 0x100)) {
            bytes.append(char(u));
            continue;
        }
        const auto found = std::find(kHigh.begin(), kHigh.end(), u);
        bytes.append(found != kHigh.end() ? char(0x80 + (found - kHigh.begin())) : '?');
    }
    return bytes;
}

THelpFile ParseHelpFile(const QByteArray &Data, const QString &Folder, const THelpMessageSink &Report)
{
    const THelpMessageSink report = OrMessageBox(Report);
    THelpFile file;
    TLineReader reader(Data);
    TSectionResult contents;
    // The questions are tried even when this section fails, so a caller may get either part
    // without the other.
    if (ReadSection(reader, "content", "content_end", Folder, *file.Store, report, contents)) {
        file.Content = contents.First;
        file.Index = contents.Index;
    }
    // The questions' keywords are read like the others but never reach the index.
    const size_t entries = file.Store->Entries.size();
    const size_t items = file.Store->Items.size();
    TSectionResult questions;
    if (ReadSection(reader, "questions", "questions_end", Folder, *file.Store, report, questions))
        file.Questions = questions.First;
    // Entries are added at the end, so cutting back to the earlier sizes removes just those of the
    // questions and leaves the ones file.Index leads to.
    file.Store->Entries.resize(entries);
    file.Store->Items.resize(items);
    return file;
}

// Each failure is reported and gives an empty help file, so callers need no other error check than
// looking for missing contents.
THelpFile LoadHelpFile(const QString &FileName, const QString &Folder, const THelpMessageSink &Report)
{
    const THelpMessageSink report = OrMessageBox(Report);
    const QFileInfo info(FileName);
    if (!info.exists()) {
        report(QStringLiteral("File not found: \"%1\"").arg(FileName));
        return {};
    }
    QFile file(FileName);
    if (info.isDir() || !file.open(QIODevice::ReadOnly)) {
        report(QStringLiteral("Cannot open file \"%1\": %2")
                   .arg(FileName, info.isDir() ? QStringLiteral("it is a folder") : file.errorString()));
        return {};
    }
    const QByteArray data = file.readAll();
    // readAll returns whatever it got before an error, so without this test a file cut short would
    // be parsed as if whole.
    if (file.error() != QFileDevice::NoError) {
        report(QStringLiteral("Cannot read file \"%1\": %2").arg(FileName, file.errorString()));
        return {};
    }
    file.close();
    return ParseHelpFile(data, Folder, report);
}

// Searches from `First` onward through topics of all levels, not only siblings. The numbers are
// compared as text, so "1.1" does not find "1.01".
THelpText *FindHelpText(const QString &Number, THelpText *First)
{
    for (THelpText *t = First; t; t = t->Next)
        if (t->Number == Number)
            return t;
    return nullptr;
}

// `Text` itself counts: if it has a page it is returned, so to get past a page the search must
// start at its neighbour.
THelpText *FindPageText(THelpText *Text, bool Forward)
{
    for (THelpText *t = Text; t; t = Forward ? t->Next : t->Prev)
        if (!t->PageFile.isEmpty())
            return t;
    return nullptr;
}

THelpText *FirstSibling(THelpText *Text)
{
    while (Text && Text->PrevSibling)
        Text = Text->PrevSibling;
    return Text;
}

// Counts from `Text` to the end of its row, so the whole row needs FirstSibling first; null gives
// 0.
int CountSiblings(const THelpText *Text)
{
    int n = 0;
    for (; Text; Text = Text->NextSibling)
        ++n;
    return n;
}

int CountIndexEntries(const TIndex *Entry)
{
    int n = 0;
    for (; Entry; Entry = Entry->Next)
        ++n;
    return n;
}

// Finds the first entry that starts with `Prefix` or, failing that, sorts after it. With "alpha",
// "delta" and "gamma", both "de" and "b" find "delta", "z" finds nothing and an empty prefix finds
// "alpha".
TIndex *FindIndexEntry(const QByteArray &Prefix, TIndex *First)
{
    for (TIndex *e = First; e; e = e->Next)
        if (!(e->Keyword.left(Prefix.size()) < Prefix))
            return e;
    return nullptr;
}

// Builds the path from the topic upward, putting each parent in front: topic C under B under A
// gives "A / B / C".
QString TitlePath(const THelpText *Text)
{
    if (!Text)
        return {};
    QString path = Text->Title;
    for (const THelpText *p = Text->Parent; p; p = p->Parent)
        path = p->Title + QStringLiteral(" / ") + path;
    return path;
}
