#include "FloodFill.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using TWord = std::uint64_t;
constexpr int WordBits = 64;

// Every bit of seeds within mask, spread along the runs of set bits of mask toward the high
// bits and toward the low bits (a doubling fill: six steps instead of up to 63).
[[gnu::always_inline]] inline TWord SpreadUp(TWord seeds, TWord mask)
{
    TWord g = seeds & mask, p = mask;
    g |= p & (g << 1);
    p &= p << 1;
    g |= p & (g << 2);
    p &= p << 2;
    g |= p & (g << 4);
    p &= p << 4;
    g |= p & (g << 8);
    p &= p << 8;
    g |= p & (g << 16);
    p &= p << 16;
    g |= p & (g << 32);
    return g;
}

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

// Newly filled words of a row, whose neighbour rows are still to be searched.
struct TRowWords {
    int Y;
    int W0;
    int W1;
};

// The fill works on two bit planes: which pixels have the start colour (made row by row when
// the fill first reaches a row) and which have been reached. Runs are found and spread 64
// pixels at a time, in memory that stays in the cache, and the picture is written once at
// the end. A fill along narrow corridors or through scattered dots thus costs about as much as
// reading and writing the pixels it covers.
class TBitFill {
public:
    // The bit planes are kept from one fill to the next (only the rows a fill touched are
    // cleared after it), so a fill does not pay for fresh memory on every call.
    struct TPlanes {
        std::vector<TWord> Match;
        std::vector<TWord> Reached;
        std::vector<unsigned char> Ready;
        std::vector<int> Lo, Hi;
        std::vector<int> MadeRows;
        std::vector<TRowWords> Todo;
    };

    TBitFill(QImage &image, std::uint32_t old, TPlanes &planes)
        : FImage(image), FOld(old), FWidth(image.width()), FHeight(image.height()),
          FWords((image.width() + WordBits - 1) / WordBits), FMatch(planes.Match), FReached(planes.Reached),
          FReady(planes.Ready), FLo(planes.Lo), FHi(planes.Hi), FMadeRows(planes.MadeRows), FTodo(planes.Todo)
    {
        const size_t words = size_t(FHeight) * size_t(FWords);
        if (FMatch.size() < words)
            FMatch.resize(words);
        if (FReached.size() < words)
            FReached.resize(words, 0);
        if (FReady.size() < size_t(FHeight)) {
            FReady.resize(size_t(FHeight), 0);
            FHi.resize(size_t(FHeight), -1);
            FLo.resize(size_t(FHeight), 0);
        }
        FMadeRows.clear();
    }

    ~TBitFill()
    {
        // Leave the planes clear for the next fill.
        for (int y : FMadeRows) {
            FReady[size_t(y)] = 0;
            if (FHi[size_t(y)] >= 0)
                std::fill(Reached(y) + FLo[size_t(y)], Reached(y) + FHi[size_t(y)] + 1, TWord(0));
            FHi[size_t(y)] = -1;
        }
    }
    TBitFill(const TBitFill &) = delete;
    TBitFill &operator=(const TBitFill &) = delete;

    QRect Run(QPoint start, std::uint32_t fill)
    {
        const int w = start.x() / WordBits;
        Spread(start.y(), w, TWord(1) << (start.x() % WordBits), 0);
        while (FTop > 0) {
            const TRowWords r = FTodo[--FTop];
            const TWord *from = Reached(r.Y);
            if (r.Y > 0)
                Visit(r.Y - 1, -1, from, r.W0, r.W1);
            if (r.Y + 1 < FHeight)
                Visit(r.Y + 1, 1, from, r.W0, r.W1);
        }
        return Write(fill);
    }

private:
    // Spreads into row y from the reached words w0..w1 of the row y - dy.
    [[gnu::always_inline]] void Visit(int y, int dy, const TWord *from, int w0, int w1)
    {
        const TWord *match = Match(y);
        const TWord *to = Reached(y);
        for (int k = w0; k <= w1; ++k) {
            const TWord seeds = from[k] & match[k] & ~to[k];
            if (seeds)
                Spread(y, k, seeds, dy);
        }
    }

    // Whether the run bits of word k in a row would reach on into a neighbouring word.
    [[gnu::always_inline]] bool Crosses(TWord run, int k, const TWord *match, const TWord *reached) const
    {
        const TWord top = TWord(1) << (WordBits - 1);
        return ((run & top) && k + 1 < FWords && (match[k + 1] & 1u) && !(reached[k + 1] & 1u))
               || ((run & 1u) && k > 0 && (match[k - 1] & top) && !(reached[k - 1] & top));
    }

    void NoteReached(int y, int lo, int hi)
    {
        if (FHi[size_t(y)] < 0) {
            FLo[size_t(y)] = lo;
            FHi[size_t(y)] = hi;
        } else {
            FLo[size_t(y)] = std::min(FLo[size_t(y)], lo);
            FHi[size_t(y)] = std::max(FHi[size_t(y)], hi);
        }
    }

    void Push(int y, int lo, int hi)
    {
        if (FTop == FTodo.size()) [[unlikely]]
            FTodo.resize(FTodo.size() * 2 + 1024);
        FTodo[FTop++] = {y, lo, hi};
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
        FReady[size_t(y)] = 1;
        FMadeRows.push_back(y);
        const auto *row = reinterpret_cast<const std::uint32_t *>(FImage.constScanLine(y));
        for (int k = 0; k < FWords; ++k) {
            const int base = k * WordBits, n = std::min(WordBits, FWidth - base);
            TWord word = 0;
#if defined(__SSE2__)
            if (n == WordBits) {
                const __m128i old = _mm_set1_epi32(int(FOld));
                for (int i = 0; i < WordBits; i += 4) {
                    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(row + base + i));
                    const int m = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(v, old)));
                    word |= TWord(unsigned(m)) << i;
                }
                bits[k] = word;
                continue;
            }
#endif
            for (int i = 0; i < n; ++i)
                word |= TWord(row[base + i] == FOld) << i;
            bits[k] = word;
        }
        return bits;
    }

    TWord *Reached(int y) { return FReached.data() + size_t(y) * size_t(FWords); }

    // Marks the runs of row y that hold the seed bits of word k as reached, across word
    // borders, and queues the words that changed. A run that goes on unchanged through the
    // next rows in direction dy (a corridor) is followed there at once: rows between two rows
    // with the same run have nothing left to search.
    [[gnu::always_inline]] void Spread(int y, int k, TWord seeds, int dy)
    {
        const TWord *match = Match(y);
        TWord *reached = Reached(y);
        const TWord run = (SpreadUp(seeds, match[k]) | SpreadDown(seeds, match[k])) & ~reached[k];
        if (!run)
            return;
        reached[k] |= run;
        if (dy != 0 && !Crosses(run, k, match, reached)) {
            NoteReached(y, k, k);
            Push(y, k, k);
            int last = y;
            for (int ny = y + dy; ny >= 0 && ny < FHeight; ny += dy) {
                const TWord *m = Match(ny);
                TWord *r = Reached(ny);
                const TWord s = run & m[k] & ~r[k];
                if (!s || ((SpreadUp(s, m[k]) | SpreadDown(s, m[k])) & ~r[k]) != run || Crosses(run, k, m, r))
                    break;
                r[k] |= run;
                NoteReached(ny, k, k);
                last = ny;
            }
            if (last != y)
                Push(last, k, k);
            return;
        }
        int lo = k, hi = k;
        TWord edge = run;
        while ((edge >> (WordBits - 1)) && hi + 1 < FWords && (match[hi + 1] & 1u) && !(reached[hi + 1] & 1u)) {
            ++hi;
            edge = SpreadUp(1u, match[hi]);
            reached[hi] |= edge;
        }
        edge = run;
        const TWord top = TWord(1) << (WordBits - 1);
        while ((edge & 1u) && lo > 0 && (match[lo - 1] & top) && !(reached[lo - 1] & top)) {
            --lo;
            edge = SpreadDown(top, match[lo]);
            reached[lo] |= edge;
        }
        NoteReached(y, lo, hi);
        Push(y, lo, hi);
    }

    // Writes fill into the pixels whose bits are set, four pixels at a time.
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
        for (int i = 0; word; i += 4, word >>= 4) {
            const unsigned nibble = unsigned(word & 15u);
            if (!nibble)
                continue;
            auto *at = reinterpret_cast<__m128i *>(pixels + i);
            if (nibble == 15u) {
                _mm_storeu_si128(at, value);
                continue;
            }
            const __m128i m = _mm_load_si128(reinterpret_cast<const __m128i *>(masks[nibble]));
            const __m128i old = _mm_loadu_si128(at);
            _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(m, value), _mm_andnot_si128(m, old)));
        }
#else
        while (word) {
            pixels[std::countr_zero(word)] = fill;
            word &= word - 1;
        }
#endif
    }

    QRect Write(std::uint32_t fill)
    {
        int left = FWidth, right = -1, top = FHeight, bottom = -1;
        for (int y = 0; y < FHeight; ++y) {
            if (FHi[size_t(y)] < 0)
                continue;
            top = std::min(top, y);
            bottom = y;
            auto *row = reinterpret_cast<std::uint32_t *>(FImage.scanLine(y));
            const TWord *reached = Reached(y);
            for (int k = FLo[size_t(y)]; k <= FHi[size_t(y)]; ++k) {
                TWord word = reached[k];
                if (!word)
                    continue;
                const int base = k * WordBits;
                left = std::min(left, base + std::countr_zero(word));
                right = std::max(right, base + WordBits - 1 - std::countl_zero(word));
                WritePart(row + base, word, fill);
            }
        }
        return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
    }

    QImage &FImage;
    const std::uint32_t FOld;
    const int FWidth, FHeight, FWords;
    std::vector<TWord> &FMatch;
    std::vector<TWord> &FReached;
    std::vector<unsigned char> &FReady;
    // The reached words of row y lie within FLo[y]..FHi[y] (none while FHi[y] < 0).
    std::vector<int> &FLo, &FHi;
    // The rows whose match bits have been made; every reached row is among them.
    std::vector<int> &FMadeRows;
    // The rows still to be searched around: FTodo[0 .. FTop - 1].
    std::vector<TRowWords> &FTodo;
    size_t FTop = 0;
};

} // namespace

QRect FloodFill(QImage &image, QPoint start, QRgb fill)
{
    if (image.isNull() || image.depth() != 32 || !image.rect().contains(start))
        return {};
    const std::uint32_t old = reinterpret_cast<const std::uint32_t *>(image.constScanLine(start.y()))[start.x()];
    if (old == fill)
        return {};
    static thread_local TBitFill::TPlanes planes;
    TBitFill bitFill(image, old, planes);
    return bitFill.Run(start, fill);
}
