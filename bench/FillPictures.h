// The pictures the flood-fill benchmarks fill, 3840 x 2160: empty, a winding corridor of
// horizontal runs, a winding corridor of 7-pixel-wide vertical runs, and white with scattered
// black dots. Each comes with a start point inside the area, and a plain reference fill that
// tells what a correct fill leaves.
#pragma once

#include <QImage>
#include <QPoint>
#include <cstdint>
#include <random>
#include <vector>

namespace FillPictures {

constexpr int Width = 3840, Height = 2160;
constexpr QRgb Wall = 0xFF000000u, Open = 0xFFFFFFFFu;

struct TCase {
    const char *Name;
    QImage Picture;
    QPoint Start;
};

inline QImage Blank()
{
    QImage picture(Width, Height, QImage::Format_RGB32);
    picture.fill(Open);
    return picture;
}

// One long corridor of horizontal runs: three rows high, walls between the corridors open at
// the left and right ends in turn, and teeth hanging from every wall that leave a one-pixel
// passage.
inline QImage HorizontalMaze()
{
    QImage maze = Blank();
    for (int y = 0; y < Height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(maze.scanLine(y));
        const int row = y % 4;
        if (row == 3) {
            const bool gapLeft = (y / 4) % 2 == 1;
            for (int x = 0; x < Width; ++x)
                line[x] = Wall;
            if (gapLeft)
                line[0] = line[1] = Open;
            else
                line[Width - 1] = line[Width - 2] = Open;
        } else if (row < 2 && y >= 4) {
            for (int x = 8; x < Width - 8; x += 16)
                line[x] = Wall;
        }
    }
    return maze;
}

// One long corridor of vertical runs: 7 pixels wide, the walls between them open at the
// bottom and the top in turn. A fill that goes row by row meets a short run in every corridor.
inline QImage VerticalMaze()
{
    QImage maze = Blank();
    for (int y = 0; y < Height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(maze.scanLine(y));
        for (int x = 7, wall = 0; x < Width; x += 8, ++wall) {
            const bool open = wall % 2 == 0 ? y >= Height - 2 : y < 2;
            if (!open)
                line[x] = Wall;
        }
    }
    return maze;
}

// White with black dots at random, a quarter of the pixels: short runs that branch everywhere.
inline QImage Dots()
{
    QImage picture = Blank();
    std::mt19937 random(7);
    for (int y = 0; y < Height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < Width; ++x)
            if (random() % 4 == 0)
                line[x] = Wall;
    }
    // The start and its neighbours are open, so the start is not shut in.
    for (int y = Height / 2 - 1; y <= Height / 2 + 1; ++y)
        for (int x = Width / 2 - 1; x <= Width / 2 + 1; ++x)
            picture.setPixel(x, y, Open);
    return picture;
}

inline std::vector<TCase> Cases()
{
    return {{"empty", Blank(), {Width / 2, Height / 2}},
            {"horizontal_maze", HorizontalMaze(), {5, 1}},
            {"vertical_maze", VerticalMaze(), {1, 1}},
            {"dots", Dots(), {Width / 2, Height / 2}}};
}

// A plain 4-connected fill by a queue of pixels: slow, obviously right.
inline QImage ReferenceFill(QImage picture, QPoint start, QRgb fill)
{
    const QRgb old = picture.pixel(start);
    if (old == fill)
        return picture;
    std::vector<QPoint> todo{start};
    picture.setPixel(start, fill);
    while (!todo.empty()) {
        const QPoint p = todo.back();
        todo.pop_back();
        for (QPoint n : {p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1), p - QPoint(0, 1)})
            if (picture.rect().contains(n) && picture.pixel(n) == old) {
                picture.setPixel(n, fill);
                todo.push_back(n);
            }
    }
    return picture;
}

} // namespace FillPictures
