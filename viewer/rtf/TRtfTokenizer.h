// Splits RTF bytes into groups, control words, control symbols, \'hh bytes and text runs.
// Works on a view of the caller's bytes and never reads past their end.
#pragma once

#include <QByteArrayView>

class TRtfTokenizer {
public:
    enum TKind { tkEnd, tkGroupOpen, tkGroupClose, tkWord, tkSymbol, tkHex, tkText };

    struct TToken {
        TKind Kind = tkEnd;
        QByteArrayView Text;  // the word's name (tkWord) or the bytes of a text run (tkText)
        bool HasParam = false;
        int Param = 0;        // the word's number, or the byte of a \'hh
        char Symbol = 0;      // the character of a control symbol
    };

    static constexpr int MaxWordLength = 32;

    explicit TRtfTokenizer(QByteArrayView data) : FData(data) {}

    TToken Next();
    // The n bytes after a \binN word (fewer at the end of the data).
    QByteArrayView ReadBinary(qint64 n);
    // Skips the rest of the current group including its closing brace; false when the data
    // ends first.
    bool SkipGroup();
    qsizetype Position() const { return FPos; }

private:
    QByteArrayView FData;
    qsizetype FPos = 0;
};
