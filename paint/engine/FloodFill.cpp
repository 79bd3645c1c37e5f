#include "FloodFill.h"

#include "RowBands.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <mutex>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using TWord = std::uint64_t;
constexpr int WordBits = 64;
// Pictures from this size on have the rest of their rows made side by side once a fill has
// reached an eighth of them.
constexpr qint64 kAllRowsBytes = qint64(16) << 20;

// The bits of the runs of mask that hold a bit of seeds, from that bit up to the run's end. The
// carry of the sum runs up each run from its lowest seed and stops where the run ends; seeds
// must lie within mask.
[[gnu::always_inline]] inline TWord RunUp(TWord seeds, TWord mask)
{
    return (((mask + seeds) ^ mask) & mask) | seeds;
}

// The run of mask that begins at bit 0, and the one that ends at the top bit.
[[gnu::always_inline]] inline TWord LowRun(TWord mask)
{
    const int n = std::countr_one(mask);
    return n == WordBits ? ~TWord(0) : (TWord(1) << n) - 1;
}

[[gnu::always_inline]] inline TWord HighRun(TWord mask)
{
    const int n = std::countl_one(mask);
    return n == 0 ? 0 : ~TWord(0) << (WordBits - n);
}

// The bits of seeds within mask, spread along the runs of mask toward the low bits (a
// doubling fill: six steps instead of up to 63).
[[gnu::always_inline]] inline TWord SpreadDown(TWord seeds, TWord mask)
{
    TWord g = seeds & mask, p = mask;
    g |= p & (g >> 1);
    p &= p >> 1;
    g |= p & (g >> 2);
    p &= p >> 2;
    g |= p & (g >> 4);
    p &= p >> 4;
    g |= p & (g >> 8);
    p &= p >> 8;
    g |= p & (g >> 16);
    p &= p >> 16;
    g |= p & (g >> 32);
    return g;
}

// The fill works on two bit planes: which pixels have the start colour (made row by row when
// the fill first reaches a row) and which have been reached. Runs are found and spread 64
// pixels at a time, in memory that stays in the cache, and the picture is written once at
// the end. A fill along narrow corridors or through scattered dots thus costs about as much as
// reading and writing the pixels it covers.
//
// Reached pixels always make up whole runs of the start colour. Rows whose reached pixels grew
// wait on a stack, each at most once, with the words that grew: a row is searched around once
// for everything that reached it in the meantime, not once for every run.
class TBitFill {
public:
    // The bit planes are kept from one fill to the next (a fill leaves them clear), so a fill
    // does not pay for fresh memory on every call.
    struct TPlanes {
        std::vector<TWord> Match;
        std::vector<TWord> Reached;
        std::vector<TWord> Grown;
        std::vector<TWord> Taken; // the grown marks of the row being searched
        std::vector<unsigned char> Ready;
        std::vector<unsigned char> Queued;
        std::vector<int> MadeRows;
        std::vector<int> Stack;
    };

    TBitFill(QImage &image, std::uint32_t old, TPlanes &planes)
        : FImage(image), FOld(old), FWidth(image.width()), FHeight(image.height()),
          FWords((image.width() + WordBits - 1) / WordBits), FMaskWords((FWords + WordBits - 1) / WordBits),
          FMatch(planes.Match), FReached(planes.Reached), FGrown(planes.Grown), FReady(planes.Ready),
          FQueued(planes.Queued), FTaken(planes.Taken), FMadeRows(planes.MadeRows), FStack(planes.Stack)
    {
        const size_t words = size_t(FHeight) * size_t(FWords);
        if (FMatch.size() < words)
            FMatch.resize(words);
        if (FReached.size() < words)
            FReached.resize(words, 0);
        if (FGrown.size() < size_t(FHeight) * size_t(FMaskWords))
            FGrown.resize(size_t(FHeight) * size_t(FMaskWords), 0);
        if (FReady.size() < size_t(FHeight)) {
            FReady.resize(size_t(FHeight), 0);
            FQueued.resize(size_t(FHeight), 0);
        }
        if (FTaken.size() < size_t(FMaskWords))
            FTaken.resize(size_t(FMaskWords));
        if (FStack.size() < size_t(FHeight))
            FStack.resize(size_t(FHeight));
        FMadeRows.clear();
        FBits = image.bits();
        FStride = image.bytesPerLine();
    }

    ~TBitFill()
    {
        // Write() has cleared the reached bits; the stack is empty, so nothing is grown or queued.
        for (int y : FMadeRows)
            FReady[size_t(y)] = 0;
    }
    TBitFill(const TBitFill &) = delete;
    TBitFill &operator=(const TBitFill &) = delete;

    QRect Run(QPoint start, std::uint32_t fill, std::vector<std::uint64_t> *mask = nullptr)
    {
        const int w = start.x() / WordBits;
        Spread(start.y(), w, TWord(1) << (start.x() % WordBits), 0);
        TWord *grown = FTaken.data();
        while (FTop > 0) {
            const int y = FStack[--FTop];
            FQueued[size_t(y)] = 0;
            TWord *g = Grown(y);
            std::copy(g, g + FMaskWords, grown);
            std::fill(g, g + FMaskWords, TWord(0));
            const TWord *from = Reached(y);
            // Corridors are followed from a row where one word grew; where many grew (scattered
            // dots), looking for one would only cost time.
            int words = 0;
            for (int i = 0; i < FMaskWords; ++i)
                words += std::popcount(grown[i]);
            const int follow = words == 1 ? 1 : 0;
            if (y > 0)
                Visit(y - 1, -follow, from, grown);
            if (y + 1 < FHeight)
                Visit(y + 1, follow, from, grown);
        }
        if (mask) {
            // The reached plane as it stands: one bit per pixel that is about to change.
            mask->assign(std::size_t(FHeight) * std::size_t(FWords), 0);
            for (int y : FMadeRows)
                std::copy(Reached(y), Reached(y) + FWords, mask->data() + std::size_t(y) * std::size_t(FWords));
        }
        return Write(fill);
    }

private:
    // Spreads into row y from the grown words of the neighbouring row; dy is the direction to
    // follow corridors in, 0 for none.
    [[gnu::always_inline]] void Visit(int y, int dy, const TWord *from, const TWord *grown)
    {
        const TWord *match = Match(y);
        const TWord *to = Reached(y);
        for (int i = 0; i < FMaskWords; ++i) {
            for (TWord bits = grown[i]; bits; bits &= bits - 1) {
                const int k = i * WordBits + std::countr_zero(bits);
                const TWord seeds = from[k] & match[k] & ~to[k];
                if (seeds)
                    Spread(y, k, seeds, dy);
            }
        }
    }

    // Whether the run bits of word k in a row would reach on into a neighbouring word.
    [[gnu::always_inline]] bool Crosses(TWord run, int k, const TWord *match, const TWord *reached) const
    {
        const TWord top = TWord(1) << (WordBits - 1);
        return ((run & top) && k + 1 < FWords && (match[k + 1] & 1u) && !(reached[k + 1] & 1u))
               || ((run & 1u) && k > 0 && (match[k - 1] & top) && !(reached[k - 1] & top));
    }

    TWord *Grown(int y) { return FGrown.data() + size_t(y) * size_t(FMaskWords); }

    // Notes that words lo..hi of row y grew, and queues the row unless it waits already.
    void Grow(int y, int lo, int hi)
    {
        TWord *g = Grown(y);
        for (int k = lo; k <= hi; ++k)
            g[k / WordBits] |= TWord(1) << (k % WordBits);
        if (!FQueued[size_t(y)]) {
            FQueued[size_t(y)] = 1;
            FStack[FTop++] = y;
        }
    }

    [[gnu::always_inline]] const TWord *Match(int y)
    {
        TWord *bits = FMatch.data() + size_t(y) * size_t(FWords);
        if (FReady[size_t(y)]) [[likely]]
            return bits;
        return MakeMatch(y, bits);
    }

    [[gnu::noinline]] const TWord *MakeMatch(int y, TWord *bits)
    {
        // A fill that has reached many rows of a large picture is likely to reach them all:
        // the rest are made at once, side by side, as reading them is what the fill waits on.
        if (!FAllMade && qint64(FMadeRows.size()) * 8 > FHeight && qint64(FWidth) * FHeight * 4 >= kAllRowsBytes) {
            MakeAllRows();
            return bits;
        }
        FReady[size_t(y)] = 1;
        FMadeRows.push_back(y);
        MakeRow(y, bits);
        return bits;
    }

    void MakeAllRows()
    {
        FAllMade = true;
        ForRowBands(FHeight, qint64(FWidth) * FHeight * 4, [&](int first, int end) {
            for (int y = first; y < end; ++y)
                if (!FReady[size_t(y)])
                    MakeRow(y, FMatch.data() + size_t(y) * size_t(FWords));
        });
        FMadeRows.clear();
        for (int y = 0; y < FHeight; ++y) {
            FReady[size_t(y)] = 1;
            FMadeRows.push_back(y);
        }
    }

    void MakeRow(int y, TWord *bits) const
    {
        const auto *row = reinterpret_cast<const std::uint32_t *>(FBits + size_t(y) * FStride);
        for (int k = 0; k < FWords; ++k) {
            const int base = k * WordBits, n = std::min(WordBits, FWidth - base);
            TWord word = 0;
#if defined(__SSE2__)
            if (n == WordBits) {
                // Sixteen pixels a step: the compare results are packed down to one byte each.
                const __m128i old = _mm_set1_epi32(int(FOld));
                const auto *at = reinterpret_cast<const __m128i *>(row + base);
                for (int i = 0; i < WordBits / 4; i += 4) {
                    const __m128i a = _mm_cmpeq_epi32(_mm_loadu_si128(at + i), old);
                    const __m128i b = _mm_cmpeq_epi32(_mm_loadu_si128(at + i + 1), old);
                    const __m128i c = _mm_cmpeq_epi32(_mm_loadu_si128(at + i + 2), old);
                    const __m128i d = _mm_cmpeq_epi32(_mm_loadu_si128(at + i + 3), old);
                    const __m128i bytes = _mm_packs_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d));
                    word |= TWord(unsigned(_mm_movemask_epi8(bytes))) << (i * 4);
                }
                bits[k] = word;
                continue;
            }
#endif
            for (int i = 0; i < n; ++i)
                word |= TWord(row[base + i] == FOld) << i;
            bits[k] = word;
        }
    }

    TWord *Reached(int y) { return FReached.data() + size_t(y) * size_t(FWords); }

    // Marks the runs of row y that hold the seed bits of word k as reached, across word
    // borders, and notes the words that grew. A run that goes on unchanged through the next
    // rows in direction dy (a corridor) is followed there at once: rows between two rows with
    // the same run have nothing left to search.
    [[gnu::always_inline]] void Spread(int y, int k, TWord seeds, int dy)
    {
        const TWord *match = Match(y);
        TWord *reached = Reached(y);
        const TWord run = (RunUp(seeds, match[k]) | SpreadDown(seeds, match[k])) & ~reached[k];
        if (!run)
            return;
        reached[k] |= run;
        if (dy != 0 && !Crosses(run, k, match, reached)) {
            Grow(y, k, k);
            // The run goes on unchanged when all its pixels have the start colour, none is
            // reached, and no pixel beside it has the start colour (reached runs are whole runs).
            const TWord beside = ((run << 1) | (run >> 1)) & ~run;
            const bool atEdge = (run & (TWord(1) | (TWord(1) << (WordBits - 1)))) != 0;
            int last = y;
            for (int ny = y + dy; ny >= 0 && ny < FHeight; ny += dy) {
                const TWord *m = Match(ny);
                TWord *r = Reached(ny);
                if ((m[k] & run) != run || (r[k] & run) || (m[k] & beside) || (atEdge && Crosses(run, k, m, r)))
                    break;
                r[k] |= run;
                last = ny;
            }
            if (last != y)
                Grow(last, k, k);
            return;
        }
        int lo = k, hi = k;
        TWord edge = run;
        while ((edge >> (WordBits - 1)) && hi + 1 < FWords && (match[hi + 1] & 1u) && !(reached[hi + 1] & 1u)) {
            ++hi;
            edge = LowRun(match[hi]);
            reached[hi] |= edge;
        }
        edge = run;
        const TWord top = TWord(1) << (WordBits - 1);
        while ((edge & 1u) && lo > 0 && (match[lo - 1] & top) && !(reached[lo - 1] & top)) {
            --lo;
            edge = HighRun(match[lo]);
            reached[lo] |= edge;
        }
        Grow(y, lo, hi);
    }

    // Writes fill into the pixels whose bits are set, four pixels at a time.
    // A row's last word may reach past the row's end (past the picture on its last row): its
    // pixels are written one by one, and only those that were reached.
    static void WriteEach(std::uint32_t *pixels, TWord word, std::uint32_t fill)
    {
        while (word) {
            pixels[std::countr_zero(word)] = fill;
            word &= word - 1;
        }
    }

    static void WritePart(std::uint32_t *pixels, TWord word, std::uint32_t fill)
    {
#if defined(__SSE2__)
        // Lane n of masks[k] is all ones when bit n of k is set.
        alignas(16) static constexpr std::int32_t masks[16][4] = {
            {0, 0, 0, 0},   {-1, 0, 0, 0},   {0, -1, 0, 0},   {-1, -1, 0, 0},   {0, 0, -1, 0},   {-1, 0, -1, 0},
            {0, -1, -1, 0}, {-1, -1, -1, 0}, {0, 0, 0, -1},   {-1, 0, 0, -1},   {0, -1, 0, -1},  {-1, -1, 0, -1},
            {0, 0, -1, -1}, {-1, 0, -1, -1}, {0, -1, -1, -1}, {-1, -1, -1, -1}};
        const __m128i value = _mm_set1_epi32(int(fill));
        if (word == ~TWord(0)) {
            for (int i = 0; i < WordBits; i += 4)
                _mm_storeu_si128(reinterpret_cast<__m128i *>(pixels + i), value);
            return;
        }
        // No branch on the nibbles: scattered pixels would make every one a guess.
        for (int i = 0; i < WordBits; i += 4, word >>= 4) {
            auto *at = reinterpret_cast<__m128i *>(pixels + i);
            const __m128i m = _mm_load_si128(reinterpret_cast<const __m128i *>(masks[word & 15u]));
            const __m128i old = _mm_loadu_si128(at);
            _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(m, value), _mm_andnot_si128(m, old)));
        }
#else
        WriteEach(pixels, word, fill);
#endif
    }

    // Writes the reached pixels and clears the reached bits for the next fill; a large fill in
    // bands of rows side by side.
    QRect Write(std::uint32_t fill)
    {
        QRect box;
        std::mutex boxGuard;
        // Rows touched alone decide what the writing costs.
        const qint64 bytes = qint64(FMadeRows.size()) * FWidth * 4;
        ForRowBands(FHeight, bytes, [&](int first, int end) {
            const QRect part = WriteRows(fill, first, end);
            const std::lock_guard<std::mutex> guard(boxGuard);
            box |= part;
        });
        return box;
    }

    QRect WriteRows(std::uint32_t fill, int first, int end)
    {
        int left = FWidth, right = -1, top = FHeight, bottom = -1;
        for (int y = first; y < end; ++y) {
            if (!FReady[size_t(y)])
                continue;
            auto *row = reinterpret_cast<std::uint32_t *>(FBits + size_t(y) * FStride);
            TWord *reached = Reached(y);
            bool any = false;
            for (int k = 0; k < FWords; ++k) {
                const TWord word = reached[k];
                if (!word)
                    continue;
                reached[k] = 0;
                any = true;
                const int base = k * WordBits;
                left = std::min(left, base + std::countr_zero(word));
                right = std::max(right, base + WordBits - 1 - std::countl_zero(word));
                if (base + WordBits <= FWidth)
                    WritePart(row + base, word, fill);
                else
                    WriteEach(row + base, word, fill);
            }
            if (any) {
                top = std::min(top, y);
                bottom = y;
            }
        }
        return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
    }

    QImage &FImage;
    // The picture's pixels, made writable once (scanLine would check that on every row).
    uchar *FBits = nullptr;
    qsizetype FStride = 0;
    const std::uint32_t FOld;
    const int FWidth, FHeight, FWords, FMaskWords;
    std::vector<TWord> &FMatch;
    std::vector<TWord> &FReached;
    // For every row, one bit for each of its words that grew since the row was last searched.
    std::vector<TWord> &FGrown;
    std::vector<unsigned char> &FReady;
    std::vector<unsigned char> &FQueued;
    std::vector<TWord> &FTaken;
    // The rows whose match bits have been made; every reached row is among them.
    std::vector<int> &FMadeRows;
    // The rows waiting to be searched around: FStack[0 .. FTop - 1], each once.
    std::vector<int> &FStack;
    size_t FTop = 0;
    bool FAllMade = false;
};

} // namespace

QRect FloodFill(QImage &image, QPoint start, QRgb fill, std::vector<std::uint64_t> *changed)
{
    if (changed)
        changed->clear();
    if (image.isNull() || image.depth() != 32 || !image.rect().contains(start))
        return {};
    const std::uint32_t old = reinterpret_cast<const std::uint32_t *>(image.constScanLine(start.y()))[start.x()];
    if (old == fill)
        return {};
    static thread_local TBitFill::TPlanes planes;
    TBitFill bitFill(image, old, planes);
    return bitFill.Run(start, fill, changed);
}
