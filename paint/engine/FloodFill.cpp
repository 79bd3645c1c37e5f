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

} // namespace

void FloodFill(QImage &image, QPoint start, QRgb fill)
{
    if (image.isNull() || image.depth() != 32 || !image.rect().contains(start))
        return;
    const int width = image.width(), height = image.height();
    const qsizetype stride = image.bytesPerLine() / 4;
    auto *bits = reinterpret_cast<std::uint32_t *>(image.bits());
    const std::uint32_t old = bits[start.y() * stride + start.x()];
    if (old == fill)
        return;

    std::vector<TSeg> stack;
    stack.reserve(1024);
    auto push = [&](int y, int x0, int x1, int dy) {
        if (y + dy >= 0 && y + dy < height)
            stack.push_back({y, x0, x1, dy});
    };
    push(start.y(), start.x(), start.x(), 1);
    push(start.y() + 1, start.x(), start.x(), -1);

    while (!stack.empty()) {
        const TSeg s = stack.back();
        stack.pop_back();
        const int dy = s.Dy, y = s.Y + dy, x1 = s.X0, x2 = s.X1;
        std::uint32_t *row = bits + qsizetype(y) * stride;

        // Extend to the left from x1.
        int x = x1;
        while (x >= 0 && row[x] == old)
            --x;
        int l;
        if (x < x1) {
            l = x + 1;
            std::fill(row + l, row + x1, fill);
            if (l < x1)
                push(y, l, x1 - 1, -dy); // leak on the left, back towards the parent row
            x = x1;
        } else {
            // row[x1] does not match: find the next matching pixel within x1..x2.
            ++x;
            while (x <= x2 && row[x] != old)
                ++x;
            l = x;
            if (x > x2)
                continue;
        }
        for (;;) {
            // x is a matching pixel at or right of l: run to the right.
            int e = x;
            while (e < width && row[e] == old)
                ++e;
            std::fill(row + x, row + e, fill);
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
}
