#include "TPixelDelta.h"

#include "RowBands.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// Shortest stretch of equal values that is stored as a run; shorter ones join the literals.
constexpr int kMinRun = 3;

// Rows between two entries of the row index.
constexpr int kIndexRows = 64;

thread_local std::vector<std::uint32_t> tWork;
thread_local std::vector<std::uint32_t> tRow;

// The first column from x on, below limit, whose bit in bits differs from set; limit when none.
int NextChange(const std::uint64_t *bits, int x, bool set, int limit)
{
    int w = x / 64;
    std::uint64_t word = (set ? ~bits[w] : bits[w]) >> (x % 64);
    if (word)
        return std::min(limit, x + std::countr_zero(word));
    for (++w; w * 64 < limit; ++w) {
        word = set ? ~bits[w] : bits[w];
        if (word)
            return std::min(limit, w * 64 + std::countr_zero(word));
    }
    return limit;
}

} // namespace

void TPixelDelta::IndexRow(int y)
{
    if (y % kIndexRows == 0)
        FRowStarts.push_back(std::uint32_t(tWork.size()));
}

void TPixelDelta::EncodeRow(const std::uint32_t *diff, int width)
{
    std::vector<std::uint32_t> &out = tWork;
    int x = 0;
    while (x < width) {
        // The run of equal values starting here.
        int end = x + 1;
        while (end < width && diff[end] == diff[x])
            ++end;
        if (end - x >= kMinRun || diff[x] == 0 || end == width) {
            if (diff[x] == 0) {
                out.push_back(kSkip | std::uint32_t(end - x));
            } else {
                out.push_back(kRun | std::uint32_t(end - x));
                out.push_back(diff[x]);
                FEmpty = false;
            }
            x = end;
            continue;
        }
        // Literals up to the next zero or run worth its own header.
        int stop = x;
        while (stop < width) {
            int same = stop + 1;
            while (same < width && same - stop < kMinRun && diff[same] == diff[stop])
                ++same;
            if (diff[stop] == 0 || same - stop >= kMinRun)
                break;
            stop = same;
        }
        out.push_back(kLiteral | std::uint32_t(stop - x));
        out.insert(out.end(), diff + x, diff + stop);
        FEmpty = false;
        x = stop;
    }
}

void TPixelDelta::Finish()
{
    if (FEmpty) {
        FArea = QRect();
        FWords.clear();
        FRowStarts.clear();
    } else {
        FWords.assign(tWork.begin(), tWork.end());
    }
    tWork.clear();
    // A big change leaves a big buffer behind for the next one; beyond a few MB it goes.
    if (tWork.capacity() > (std::size_t(4) << 20))
        std::vector<std::uint32_t>().swap(tWork);
}

TPixelDelta TPixelDelta::Between(const QImage &before, const QImage &picture, QRect area)
{
    TPixelDelta d;
    d.FArea = area & picture.rect() & QRect(area.topLeft(), before.size());
    tWork.clear();
    if (d.FArea.isEmpty())
        return d;
    const int w = d.FArea.width();
    tRow.resize(std::size_t(w));
    for (int y = 0; y < d.FArea.height(); ++y) {
        const auto *a = reinterpret_cast<const std::uint32_t *>(before.constScanLine(y));
        const auto *b = reinterpret_cast<const std::uint32_t *>(picture.constScanLine(d.FArea.top() + y)) + d.FArea.left();
        for (int x = 0; x < w; ++x)
            tRow[std::size_t(x)] = a[x] ^ b[x];
        d.IndexRow(y);
        d.EncodeRow(tRow.data(), w);
    }
    d.Finish();
    return d;
}

TPixelDelta TPixelDelta::Drawn(QImage &picture, QRect area, const std::function<void(const QRect &band)> &draw)
{
    // Bands small enough for their copy to stay in the cache while they are drawn and compared.
    constexpr int kBandRows = 32;
    TPixelDelta d;
    d.FArea = area & picture.rect();
    tWork.clear();
    if (d.FArea.isEmpty())
        return d;
    const int w = d.FArea.width();
    // A band of the widest picture so far stays for the next change: a MB at the most.
    thread_local QImage tBand;
    if (tBand.width() < w || tBand.height() < kBandRows)
        tBand = QImage(std::max(w, tBand.width()), kBandRows, QImage::Format_RGB32);
    tRow.resize(std::size_t(w));
    for (int top = 0; top < d.FArea.height(); top += kBandRows) {
        const QRect band(d.FArea.left(), d.FArea.top() + top, w, std::min(kBandRows, d.FArea.height() - top));
        for (int y = 0; y < band.height(); ++y)
            std::memcpy(tBand.scanLine(y), picture.constScanLine(band.top() + y) + band.left() * 4, std::size_t(w) * 4);
        draw(band);
        for (int y = 0; y < band.height(); ++y) {
            const auto *a = reinterpret_cast<const std::uint32_t *>(tBand.constScanLine(y));
            const auto *b = reinterpret_cast<const std::uint32_t *>(picture.constScanLine(band.top() + y)) + band.left();
            for (int x = 0; x < w; ++x)
                tRow[std::size_t(x)] = a[x] ^ b[x];
            d.IndexRow(top + y);
            d.EncodeRow(tRow.data(), w);
        }
    }
    d.Finish();
    return d;
}

TPixelDelta TPixelDelta::FromMask(QRect area, const std::vector<std::uint64_t> &mask, int maskWordsPerRow,
                                  std::uint32_t xorValue)
{
    TPixelDelta d;
    d.FArea = area;
    tWork.clear();
    if (area.isEmpty() || xorValue == 0)
        return d;
    // Every changed pixel changed by the same value: the mask's runs of set and clear bits are
    // the delta's runs and skips, found a word at a time.
    const int left = area.left(), end = area.right() + 1;
    for (int y = 0; y < area.height(); ++y) {
        const std::uint64_t *bits = mask.data() + std::size_t(area.top() + y) * std::size_t(maskWordsPerRow);
        d.IndexRow(y);
        for (int x = left; x < end;) {
            const bool set = (bits[x / 64] >> (x % 64)) & 1u;
            const int next = NextChange(bits, x, set, end);
            if (set) {
                tWork.push_back(kRun | std::uint32_t(next - x));
                tWork.push_back(xorValue);
                d.FEmpty = false;
            } else {
                tWork.push_back(kSkip | std::uint32_t(next - x));
            }
            x = next;
        }
    }
    d.Finish();
    return d;
}

void TPixelDelta::ApplyTo(QImage &picture) const
{
    if (FEmpty || !picture.rect().contains(FArea))
        return;
    // The row index lets bands of rows be undone side by side.
    const int blocks = int(FRowStarts.size());
    uchar *bits = picture.bits();
    const qsizetype stride = picture.bytesPerLine();
    ForRowBands(blocks, qint64(FArea.width()) * FArea.height() * 4, [&](int first, int end) {
        const int top = first * kIndexRows, bottom = std::min(FArea.height(), end * kIndexRows);
        ApplyRows(bits, stride, top, bottom, FWords.data() + FRowStarts[std::size_t(first)]);
    });
}

void TPixelDelta::ApplyRows(uchar *bits, qsizetype stride, int top, int bottom, const std::uint32_t *word) const
{
    for (int y = top; y < bottom; ++y) {
        auto *row = reinterpret_cast<std::uint32_t *>(bits + (FArea.top() + y) * stride) + FArea.left();
        int x = 0;
        while (x < FArea.width()) {
            const std::uint32_t header = *word++;
            const int n = int(header & ~kKind);
            switch (header & kKind) {
            case kRun: {
                const std::uint32_t v = *word++;
                for (int i = 0; i < n; ++i)
                    row[x + i] ^= v;
                break;
            }
            case kLiteral:
                for (int i = 0; i < n; ++i)
                    row[x + i] ^= word[i];
                word += n;
                break;
            default:
                break;
            }
            x += n;
        }
    }
}
