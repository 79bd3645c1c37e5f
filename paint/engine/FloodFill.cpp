#include "FloodFill.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// A run x0..x1 of row y - dy that has been filled; row y is to be searched in direction dy.
struct TSeg {
    int Y;
    int X0;
    int X1;
    int Dy;
};

// How many rows ahead the rows to be searched are fetched. A fill that runs along a narrow
// vertical corridor visits a new row (a new cache line) for every few pixels; fetching ahead
// keeps it from waiting on memory at every row.
constexpr int PrefetchRows = 6;

} // namespace

QRect FloodFill(QImage &image, QPoint start, QRgb fill)
{
    if (image.isNull() || image.depth() != 32 || !image.rect().contains(start))
        return {};
    const int width = image.width(), height = image.height();
    const qsizetype stride = image.bytesPerLine() / 4;
    auto *bits = reinterpret_cast<std::uint32_t *>(image.bits());
    const std::uint32_t old = bits[start.y() * stride + start.x()];
    if (old == fill)
        return {};

    int boxLeft = start.x(), boxRight = start.x(), boxTop = start.y(), boxBottom = start.y();
    std::vector<TSeg> stack;
    stack.reserve(4096);
    auto push = [&](int y, int x0, int x1, int dy) {
        const int next = y + dy;
        if (next >= 0 && next < height) {
            stack.push_back({y, x0, x1, dy});
            const int ahead = next + dy * PrefetchRows;
            if (ahead >= 0 && ahead < height)
                __builtin_prefetch(bits + qsizetype(ahead) * stride + x0, 0, 1);
        }
    };
    push(start.y(), start.x(), start.x(), 1);
    push(start.y() + 1, start.x(), start.x(), -1);

    while (!stack.empty()) {
        const TSeg s = stack.back();
        stack.pop_back();
        const int dy = s.Dy, y = s.Y + dy, x1 = s.X0, x2 = s.X1;
        std::uint32_t *row = bits + qsizetype(y) * stride;

        int x = x1;
        int l;
        if (row[x1] == old) {
            // Extend to the left from x1.
            while (x > 0 && row[x - 1] == old)
                --x;
            l = x;
            if (l < x1)
                push(y, l, x1 - 1, -dy); // leak on the left, back towards the parent row
            x = x1;
        } else {
            // Find the first matching pixel within x1..x2.
            ++x;
            while (x <= x2 && row[x] != old)
                ++x;
            if (x > x2)
                continue;
            l = x;
        }
        boxTop = std::min(boxTop, y);
        boxBottom = std::max(boxBottom, y);
        boxLeft = std::min(boxLeft, l);
        for (;;) {
            // x is a matching pixel at or right of l: run to the right.
            int e = x + 1;
            while (e < width && row[e] == old)
                ++e;
            std::fill(row + l, row + e, fill);
            boxRight = std::max(boxRight, e - 1);
            push(y, l, e - 1, dy);
            if (e > x2 + 1)
                push(y, x2 + 1, e - 1, -dy); // leak on the right
            x = e + 1;
            while (x <= x2 && row[x] != old)
                ++x;
            if (x > x2)
                break;
            l = x;
        }
    }
    return QRect(QPoint(boxLeft, boxTop), QPoint(boxRight, boxBottom));
}
