#include "TIniFile.h"

#include <QFile>
#include <QSaveFile>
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

QString DecodeCp1252(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        text.append(b >= 0x80 && b < 0xA0 ? QChar(Cp1252High[b - 0x80]) : QChar(b));
    }
    return text;
}

char EncodeCp1252(QChar ch)
{
    const char16_t u = ch.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<char>(u);
    for (std::size_t i = 0; i < Cp1252High.size(); ++i)
        if (Cp1252High[i] == u)
            return static_cast<char>(0x80 + i);
    return '?';
}

QByteArray EncodeCp1252(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar ch : text)
        bytes.append(EncodeCp1252(ch));
    return bytes;
}

// A carriage return counts as a blank too: a last line without a newline keeps its CR in the
// text, and it must read the same once a newline follows it.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

QByteArray TrimBlanks(const QByteArray &bytes)
{
    qsizetype begin = 0;
    qsizetype end = bytes.size();
    while (begin < end && IsBlank(bytes[begin]))
        ++begin;
    while (end > begin && IsBlank(bytes[end - 1]))
        --end;
    return bytes.mid(begin, end - begin);
}

// The name of a "[name]" line, or false for any other line.
bool ParseHeader(const QByteArray &line, QByteArray &name)
{
    const QByteArray trimmed = TrimBlanks(line);
    if (!trimmed.startsWith('['))
        return false;
    qsizetype close = trimmed.indexOf(']');
    if (close < 0)
        close = trimmed.size();
    name = TrimBlanks(trimmed.mid(1, close - 1));
    return true;
}

// Splits a "key=value" line; comment lines, section lines and lines without '=' are no keys.
bool ParseKey(const QByteArray &line, QByteArray &key, QByteArray &value, qsizetype &equals)
{
    const QByteArray trimmed = TrimBlanks(line);
    if (trimmed.isEmpty() || trimmed.startsWith(';') || trimmed.startsWith('['))
        return false;
    equals = line.indexOf('=');
    if (equals < 0)
        return false;
    key = TrimBlanks(line.left(equals));
    value = TrimBlanks(line.mid(equals + 1));
    return true;
}

bool SameName(const QByteArray &name, const QString &wanted)
{
    return DecodeCp1252(name).compare(wanted, Qt::CaseInsensitive) == 0;
}

} // namespace

TIniFile::TIniFile(const QString &fileName) : FFileName(fileName)
{
    QFile file(fileName);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        FReadFailed = true;
        return;
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        FReadFailed = true;
        return;
    }

    bool eolSeen = false;
    qsizetype start = 0;
    while (start < data.size()) {
        const qsizetype newline = data.indexOf('\n', start);
        TLine line;
        if (newline < 0) {
            line.Text = data.mid(start);
            start = data.size();
        } else {
            line.Text = data.mid(start, newline - start);
            line.Eol = "\n";
            if (line.Text.endsWith('\r')) {
                line.Text.chop(1);
                line.Eol = "\r\n";
            }
            start = newline + 1;
            // Lines this object adds follow the file's own first line ending.
            if (!eolSeen) {
                FNewEol = line.Eol;
                eolSeen = true;
            }
        }
        FLines.push_back(std::move(line));
    }
}

int TIniFile::FindSection(const QString &section) const
{
    QByteArray name;
    for (std::size_t i = 0; i < FLines.size(); ++i)
        if (ParseHeader(FLines[i].Text, name) && SameName(name, section))
            return static_cast<int>(i);
    return -1;
}

int TIniFile::SectionEnd(int header) const
{
    QByteArray name;
    int i = header + 1;
    while (i < static_cast<int>(FLines.size()) && !ParseHeader(FLines[i].Text, name))
        ++i;
    return i;
}

int TIniFile::FindKey(int header, const QString &key) const
{
    const int end = SectionEnd(header);
    QByteArray name, value;
    qsizetype equals = 0;
    for (int i = header + 1; i < end; ++i)
        if (ParseKey(FLines[i].Text, name, value, equals) && SameName(name, key))
            return i;
    return -1;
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
    QByteArray name, value;
    qsizetype equals = 0;
    ParseKey(FLines[line].Text, name, value, equals);
    return DecodeCp1252(value.left(MaxValueLength));
}

void TIniFile::InsertLine(int position, const QByteArray &text)
{
    // Only the file's last line can lack a line ending; it gets one when a line follows it.
    if (position > 0 && FLines[position - 1].Eol.isEmpty())
        FLines[position - 1].Eol = FNewEol;
    FLines.insert(FLines.begin() + position, TLine{text, FNewEol});
}

void TIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    QString clean = value;
    clean.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QByteArray encoded = EncodeCp1252(clean);

    const int header = FindSection(section);
    if (header < 0) {
        int end = static_cast<int>(FLines.size());
        if (end > 0 && !TrimBlanks(FLines[end - 1].Text).isEmpty())
            InsertLine(end++, QByteArray());
        InsertLine(end++, '[' + EncodeCp1252(section) + ']');
        InsertLine(end, EncodeCp1252(key) + '=' + encoded);
        FModified = true;
        return;
    }

    const int found = FindKey(header, key);
    if (found >= 0) {
        QByteArray name, old;
        qsizetype equals = 0;
        TLine &line = FLines[found];
        ParseKey(line.Text, name, old, equals);
        if (old == encoded)
            return; // nothing to change: the line keeps its exact bytes
        // The key keeps its spelling and indentation; only the value is replaced.
        QByteArray keyPart = line.Text.left(equals);
        while (!keyPart.isEmpty() && IsBlank(keyPart.back()))
            keyPart.chop(1);
        line.Text = keyPart + '=' + encoded;
        FModified = true;
        return;
    }

    // A new key goes after the section's last key, ahead of the blank lines and comments that
    // lead over to the next section.
    const int end = SectionEnd(header);
    int position = header + 1;
    QByteArray name, old;
    qsizetype equals = 0;
    for (int i = header + 1; i < end; ++i)
        if (ParseKey(FLines[i].Text, name, old, equals))
            position = i + 1;
    InsertLine(position, EncodeCp1252(key) + '=' + encoded);
    FModified = true;
}

QByteArray TIniFile::Contents() const
{
    QByteArray data;
    for (const TLine &line : FLines)
        data += line.Text + line.Eol;
    return data;
}

bool TIniFile::UpdateFile()
{
    if (FReadFailed)
        return false;
    if (!FModified)
        return true;
    QSaveFile file(FFileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray data = Contents();
    if (file.write(data) != data.size())
        return false; // the unfinished temporary file is dropped, the old file stays
    if (!file.commit())
        return false;
    FModified = false;
    return true;
}
