// Flood fill of a 3840 x 2160 picture, empty and maze-like, against std::fill of the whole
// picture's pixels in the same run.
#include "BenchSupport.h"
#include "FloodFill.h"

#include <QImage>
#include <algorithm>
#include <cstdint>

namespace {

constexpr int Width = 3840, Height = 2160;
constexpr QRgb Wall = 0xFF000000u;

// One long winding corridor: three rows high, walls between the corridors open at the left
// and right ends in turn, and teeth hanging from every wall that leave a one-pixel passage.
QImage Maze()
{
    QImage maze(Width, Height, QImage::Format_RGB32);
    maze.fill(0xFFFFFFFFu);
    for (int y = 0; y < Height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(maze.scanLine(y));
        const int row = y % 4;
        if (row == 3) {
            const bool gapLeft = (y / 4) % 2 == 1;
            for (int x = 0; x < Width; ++x)
                line[x] = Wall;
            if (gapLeft)
                line[0] = line[1] = 0xFFFFFFFFu;
            else
                line[Width - 1] = line[Width - 2] = 0xFFFFFFFFu;
        } else if (row < 2 && y >= 4) {
            for (int x = 8; x < Width - 8; x += 16)
                line[x] = Wall;
        }
    }
    return maze;
}

void Run(benchmark::State &state, QImage picture, QPoint start)
{
    const QRgb colours[2] = {0xFF2080F0u, 0xFFFFFFFFu};
    int turn = 0;
    auto *bits = reinterpret_cast<std::uint32_t *>(picture.bits());
    const size_t pixels = size_t(picture.sizeInBytes()) / 4;
    std::vector<std::uint32_t> other(pixels);
    TRatioTimer timer;
    timer.Iterate(
        state,
        [&] {
            std::fill(other.begin(), other.end(), colours[turn]);
            benchmark::DoNotOptimize(other.data());
        },
        [&] {
            // Alternate colours, so every iteration fills the same area afresh.
            turn ^= 1;
            FloodFill(picture, start, colours[turn]);
            benchmark::DoNotOptimize(bits);
        });
    // Each fill must have reached the far end of the area.
    if (picture.pixel(picture.width() - 3, picture.height() - 2) == Wall
        || picture.pixel(start) != picture.pixel(picture.width() - 3, picture.height() - 2))
        state.SkipWithError("the fill did not reach the whole area");
}

void BM_FloodFillEmpty(benchmark::State &state)
{
    QImage picture(Width, Height, QImage::Format_RGB32);
    picture.fill(0xFFFFFFFFu);
    Run(state, picture, QPoint(Width / 2, Height / 2));
}

void BM_FloodFillMaze(benchmark::State &state)
{
    Run(state, Maze(), QPoint(5, 1));
}

} // namespace

BENCHMARK(BM_FloodFillEmpty)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloodFillMaze)->UseManualTime()->Unit(benchmark::kMillisecond);
