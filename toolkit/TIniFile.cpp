#include "TIniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <array>

namespace {

// Code page 1252 differs from Latin-1 only in 0x80..0x9F. Its five unused bytes map to the
// control characters of the same number, so that every byte survives a round trip.
constexpr std::array<char16_t, 32> Cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

const QByteArray Utf8Bom = "\xEF\xBB\xBF";

QString DecodeCp1252(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        text.append(b >= 0x80 && b < 0xA0 ? QChar(Cp1252High[b - 0x80]) : QChar(b));
    }
    return text;
}

// The code page 1252 byte of ch; false when the code page has no such character.
bool EncodeCp1252(QChar ch, char &byte)
{
    const char16_t u = ch.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
        byte = static_cast<char>(u);
        return true;
    }
    for (std::size_t i = 0; i < Cp1252High.size(); ++i) {
        if (Cp1252High[i] == u) {
            byte = static_cast<char>(0x80 + i);
            return true;
        }
    }
    return false;
}

bool FitsCp1252(const QString &text)
{
    char byte;
    for (QChar ch : text)
        if (!EncodeCp1252(ch, byte))
            return false;
    return true;
}

QByteArray EncodeCp1252(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    char byte = '?';
    for (QChar ch : text)
        bytes.append(EncodeCp1252(ch, byte) ? byte : '?');
    return bytes;
}

// Decodes the file: UTF-16 after its byte-order mark; UTF-8 after a byte-order mark or when
// the bytes are valid UTF-8 as a whole; code page 1252 otherwise.
QString DecodeFile(const QByteArray &data, TIniFile::TEncoding &encoding)
{
    if (data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF")) {
        encoding = data.startsWith("\xFF\xFE") ? TIniFile::enUtf16LE : TIniFile::enUtf16BE;
        QStringDecoder decoder(encoding == TIniFile::enUtf16LE ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                               QStringDecoder::Flag::Stateless);
        return decoder.decode(QByteArrayView(data).sliced(2));
    }
    if (data.startsWith(Utf8Bom)) {
        encoding = TIniFile::enUtf8;
        return QString::fromUtf8(data.constData() + Utf8Bom.size(), data.size() - Utf8Bom.size());
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(data);
    const bool utf8 = !decoder.hasError();
    encoding = utf8 ? TIniFile::enUtf8 : TIniFile::enCp1252;
    return utf8 ? text : DecodeCp1252(data);
}

bool IsBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

QStringView TrimBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

// The name of a "[name]" line, or false for any other line.
bool ParseHeader(QStringView line, QStringView &name)
{
    const QStringView trimmed = TrimBlanks(line);
    if (!trimmed.startsWith(QLatin1Char('[')))
        return false;
    qsizetype close = trimmed.indexOf(QLatin1Char(']'));
    if (close < 0)
        close = trimmed.size();
    name = TrimBlanks(trimmed.mid(1, close - 1));
    return true;
}

// Splits a "key=value" line; comment lines, section lines and lines without '=' are no keys.
bool ParseKey(QStringView line, QStringView &key, QStringView &value, qsizetype &equals)
{
    const QStringView trimmed = TrimBlanks(line);
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('[')))
        return false;
    equals = line.indexOf(QLatin1Char('='));
    if (equals < 0)
        return false;
    key = TrimBlanks(line.left(equals));
    value = TrimBlanks(line.mid(equals + 1));
    return true;
}

QString Folded(QStringView name) { return name.toString().toCaseFolded(); }

bool IsQuote(QChar c) { return c == QLatin1Char('"') || c == QLatin1Char('\''); }

// A value (blanks already dropped) without one pair of matching quotes around it; a lone or
// unmatched quote stays.
QStringView Unquoted(QStringView value)
{
    if (value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

// How a value is written so that it reads back as it is: in double quotes when its blanks at
// either end would be dropped, or a pair of quotes around it taken off.
QString Quoted(const QString &value)
{
    if (value.isEmpty())
        return value;
    const bool blankEnd = IsBlank(value.front()) || IsBlank(value.back());
    const bool wrapped = value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front();
    return blankEnd || wrapped ? QLatin1Char('"') + value + QLatin1Char('"') : value;
}

} // namespace

struct TIniFile::TIndex {
    QHash<QString, int> Sections;              // folded name -> header line
    QHash<int, QHash<QString, int>> Keys;      // header line -> folded key -> line
    QHash<int, int> Ends;                      // header line -> first line after the section
};

TIniFile::TIniFile(const QString &fileName) : FFileName(fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        return;
    QFile file(fileName);
    // Only a regular file of a sensible size: a FIFO would block, a huge file stall the start.
    if (!info.isFile() || info.size() > MaxFileSize || !file.open(QIODevice::ReadOnly)) {
        FReadFailed = true;
        FReadError = info.isDir()             ? QStringLiteral("it is a folder")
                     : !info.isFile()         ? QStringLiteral("it is not a regular file")
                     : info.size() > MaxFileSize ? QStringLiteral("it is larger than 1 MB")
                                              : file.errorString();
        return;
    }
    const QByteArray data = file.read(MaxFileSize + 1);
    if (file.error() != QFileDevice::NoError || data.size() > MaxFileSize) {
        FReadFailed = true;
        FReadError = data.size() > MaxFileSize ? QStringLiteral("it is larger than 1 MB") : file.errorString();
        return;
    }

    const QString text = DecodeFile(data, FEncoding);
    bool eolSeen = false;
    qsizetype start = 0;
    const qsizetype size = text.size();
    while (start < size) {
        qsizetype end = start;
        while (end < size && text[end] != QLatin1Char('\n') && text[end] != QLatin1Char('\r'))
            ++end;
        TLine line;
        line.Text = text.mid(start, end - start);
        if (end < size) {
            if (text[end] == QLatin1Char('\r') && end + 1 < size && text[end + 1] == QLatin1Char('\n'))
                line.Eol = "\r\n";
            else
                line.Eol = text[end] == QLatin1Char('\r') ? "\r" : "\n";
            // Lines this object adds follow the file's own first line ending.
            if (!eolSeen) {
                FNewEol = line.Eol;
                eolSeen = true;
            }
        }
        start = end + line.Eol.size();
        FLines.push_back(std::move(line));
    }
}

void TIniFile::BuildIndex() const
{
    if (FIndex)
        return;
    auto index = std::make_shared<TIndex>();
    int header = -1;
    QHash<QString, int> *keys = nullptr;
    QStringView name, value;
    qsizetype equals = 0;
    for (int i = 0; i < static_cast<int>(FLines.size()); ++i) {
        const QString &text = FLines[i].Text;
        if (ParseHeader(text, name)) {
            if (header >= 0)
                index->Ends.insert(header, i);
            header = i;
            // The first section of a name counts, as for keys.
            const QString folded = Folded(name);
            if (!index->Sections.contains(folded))
                index->Sections.insert(folded, i);
            keys = &index->Keys[i];
            continue;
        }
        if (keys && ParseKey(text, name, value, equals)) {
            const QString key = Folded(name);
            if (!keys->contains(key))
                keys->insert(key, i);
        }
    }
    if (header >= 0)
        index->Ends.insert(header, static_cast<int>(FLines.size()));
    FIndex = std::move(index);
}

int TIniFile::FindSection(const QString &section) const
{
    BuildIndex();
    return FIndex->Sections.value(section.toCaseFolded(), -1);
}

int TIniFile::SectionEnd(int header) const
{
    BuildIndex();
    return FIndex->Ends.value(header, static_cast<int>(FLines.size()));
}

int TIniFile::FindKey(int header, const QString &key) const
{
    BuildIndex();
    const auto keys = FIndex->Keys.constFind(header);
    return keys == FIndex->Keys.cend() ? -1 : keys->value(key.toCaseFolded(), -1);
}

QString TIniFile::ReadString(const QString &section, const QString &key,
                             const QString &defaultValue) const
{
    const int header = FindSection(section);
    if (header < 0)
        return defaultValue;
    const int line = FindKey(header, key);
    if (line < 0)
        return defaultValue;
    QStringView name, value;
    qsizetype equals = 0;
    ParseKey(FLines[line].Text, name, value, equals);
    // The quotes come off before the cut, so a long quoted value is cut as an unquoted one.
    return Unquoted(value).left(MaxValueLength).toString();
}

void TIniFile::InsertLine(int position, const QString &text)
{
    // Only the file's last line can lack a line ending; it gets one when a line follows it.
    if (position > 0 && FLines[position - 1].Eol.isEmpty())
        FLines[position - 1].Eol = FNewEol;
    FLines.insert(FLines.begin() + position, TLine{text, FNewEol});
    FIndex.reset();
}

void TIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    QString plain = value;
    plain.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString clean = Quoted(plain);

    const int header = FindSection(section);
    if (header < 0) {
        int end = static_cast<int>(FLines.size());
        if (end > 0 && !TrimBlanks(FLines[end - 1].Text).isEmpty())
            InsertLine(end++, QString());
        InsertLine(end++, QLatin1Char('[') + section + QLatin1Char(']'));
        InsertLine(end, key + QLatin1Char('=') + clean);
        FModified = true;
        return;
    }

    const int found = FindKey(header, key);
    if (found >= 0) {
        QStringView name, old;
        qsizetype equals = 0;
        TLine &line = FLines[found];
        ParseKey(line.Text, name, old, equals);
        if (Unquoted(old) == plain)
            return; // nothing to change: the line keeps its exact text
        // The key keeps its spelling and indentation; only the value is replaced.
        QString keyPart = line.Text.left(equals);
        while (!keyPart.isEmpty() && IsBlank(keyPart.back()))
            keyPart.chop(1);
        line.Text = keyPart + QLatin1Char('=') + clean;
        FIndex.reset();
        FModified = true;
        return;
    }

    // A new key goes after the section's last key, ahead of the blank lines and comments that
    // lead over to the next section.
    const int end = SectionEnd(header);
    int position = header + 1;
    QStringView name, old;
    qsizetype equals = 0;
    for (int i = header + 1; i < end; ++i)
        if (ParseKey(FLines[i].Text, name, old, equals))
            position = i + 1;
    InsertLine(position, key + QLatin1Char('=') + clean);
    FModified = true;
}

QByteArray TIniFile::Contents() const
{
    if (FEncoding == enUtf16LE || FEncoding == enUtf16BE) {
        QString text(QChar(0xFEFF));
        for (const TLine &line : FLines)
            text += line.Text + QLatin1String(line.Eol);
        QStringEncoder encoder(FEncoding == enUtf16LE ? QStringEncoder::Utf16LE : QStringEncoder::Utf16BE);
        return encoder.encode(text);
    }
    bool cp1252 = true;
    for (const TLine &line : FLines)
        if (!FitsCp1252(line.Text)) {
            cp1252 = false;
            break;
        }
    QByteArray data = cp1252 ? QByteArray() : Utf8Bom;
    for (const TLine &line : FLines)
        data += (cp1252 ? EncodeCp1252(line.Text) : line.Text.toUtf8()) + line.Eol;
    return data;
}

bool TIniFile::UpdateFile()
{
    FError.clear();
    if (FReadFailed) {
        // Writing back what could not be read would lose the file's other contents.
        FError = FReadError;
        return false;
    }
    if (!FModified)
        return true;
    QSaveFile file(FFileName);
    // Unbuffered: a buffered file device loses the reason of a write that fails on flushing.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        FError = file.errorString();
        return false;
    }
    const QByteArray data = Contents();
    // A full disk first cuts a write short without a reason; the write of the rest gives it.
    for (qint64 done = 0; done < data.size();) {
        const qint64 n = file.write(data.constData() + done, data.size() - done);
        if (n <= 0) {
            FError = file.errorString();
            return false; // the unfinished temporary file is dropped, the old file stays
        }
        done += n;
    }
    if (!file.commit()) {
        FError = file.errorString();
        return false;
    }
    FModified = false;
    return true;
}
