#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

// An INI file held in memory as its raw lines. Reads look up "[section]" and "key=value"
// lines ignoring letter case; writes change only the lines they concern, and UpdateFile
// puts the whole file back in one replacing step. Texts are 8-bit, code page 1252.
class TIniFile {
public:
    // Reads the file when it exists; a missing file is an empty one and is not created.
    explicit TIniFile(const QString &fileName);

    // The longest value a read hands back; longer values are cut.
    static constexpr int MaxValueLength = 254;

    // The value of `key` in `section` without its surrounding blanks, or `defaultValue` when
    // the section or the key is missing.
    QString ReadString(const QString &section, const QString &key,
                       const QString &defaultValue) const;

    // Replaces the key's value in its line, or adds the key at the end of its section (and the
    // section at the end of the file). Line breaks in the value become blanks, so a value can
    // never add lines of its own.
    void WriteString(const QString &section, const QString &key, const QString &value);

    // Writes the file if anything was changed, through a temporary file renamed over the old
    // one, so that a failure leaves the old file whole. False when the file could not be
    // written, or when an existing file could not be read (writing it back would lose its
    // other contents).
    bool UpdateFile();

    const QString &FileName() const { return FFileName; }
    // The whole file as it would be written now.
    QByteArray Contents() const;

private:
    struct TLine {
        QByteArray Text; // without its line ending
        QByteArray Eol;  // "\n", "\r\n", or empty for a last line without one
    };

    int FindSection(const QString &section) const;
    int SectionEnd(int header) const;
    int FindKey(int header, const QString &key) const;
    void InsertLine(int position, const QByteArray &text);

    QString FFileName;
    std::vector<TLine> FLines;
    QByteArray FNewEol = "\n";
    bool FReadFailed = false;
    bool FModified = false;
};
