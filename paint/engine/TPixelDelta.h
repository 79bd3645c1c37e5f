#pragma once

#include <QImage>
#include <QRect>
#include <cstdint>
#include <functional>
#include <vector>

// What one change did to a rectangle of the picture: the bitwise XOR of its pixels before and
// after, packed row by row into runs. Applying it to the picture as it was after the change
// gives the picture before it, and applying it again gives the one after: undo and redo are
// the same operation. Pixels the change left alone are zero and cost a word per stretch; a
// filled area of one colour over one colour costs two words per row.
//
// Immutable once made, so the history and the kept copy's worker can share one.
class TPixelDelta {
public:
    TPixelDelta() = default;

    // The change inside area (clipped to picture) from before (area's size, or larger with
    // area's pixels at its top-left corner) to picture. Both are 32-bit pictures.
    static TPixelDelta Between(const QImage &before, const QImage &picture, QRect area);
    // A change drawn by draw inside area (clipped to picture), band by band of rows: each band's
    // pixels are kept just before draw(band) draws there, so nothing of the area's size is
    // copied. draw must change no pixel outside the band it is given.
    static TPixelDelta Drawn(QImage &picture, QRect area, const std::function<void(const QRect &band)> &draw);
    // A fill inside area: every pixel whose bit is set in mask changed by xorValue, the rest
    // stayed. The mask covers the whole picture: row y starts at word y * maskWordsPerRow, and
    // column x is bit x % 64 of its word x / 64.
    static TPixelDelta FromMask(QRect area, const std::vector<std::uint64_t> &mask, int maskWordsPerRow,
                                std::uint32_t xorValue);

    // XORs the change into picture (which must have the size the change was made on).
    void ApplyTo(QImage &picture) const;

    QRect Area() const { return FArea; }
    // No pixel changed.
    bool IsEmpty() const { return FEmpty; }
    // What the change keeps in memory.
    qint64 Bytes() const
    {
        return qint64(FWords.capacity() + FRowStarts.capacity()) * 4 + qint64(sizeof(*this));
    }

private:
    // A row's segments: a header word whose top two bits say skip (the pixels stay), run (one
    // value word follows, XORed into each pixel) or literal (one value word per pixel), and
    // whose other bits give the length.
    enum : std::uint32_t { kSkip = 0u << 30, kRun = 1u << 30, kLiteral = 2u << 30, kKind = 3u << 30 };
    void EncodeRow(const std::uint32_t *diff, int width);
    // Notes where row y (of the area) begins, for every few rows.
    void IndexRow(int y);
    void ApplyRows(uchar *bits, qsizetype stride, int top, int bottom, const std::uint32_t *word) const;
    void Finish();

    QRect FArea;
    std::vector<std::uint32_t> FWords;
    // Where every 64th row of the area begins in FWords.
    std::vector<std::uint32_t> FRowStarts;
    bool FEmpty = true;
};
