#pragma once

#include <QByteArray>
#include <QString>

class THelpItem;

// One index keyword with the texts that carry it, in file order. The index is a list sorted by
// the keyword's bytes (code page 1252), each keyword once.
class TIndex {
public:
    QByteArray Keyword; // as written in the file, compared and sorted as bytes
    THelpItem *Items = nullptr;
    TIndex *Prev = nullptr;
    TIndex *Next = nullptr;

    // The keyword for display.
    QString KeywordText() const;
};
