#include "PadDisplay.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

void ShowPicture(const QImage &picture, QImage &display)
{
    if (picture.isNull())
        return;
    const QImage source = picture.format() == QImage::Format_RGB32 ? picture : picture.convertToFormat(QImage::Format_RGB32);
    if (display.isNull()) {
        display = QImage(source.size(), QImage::Format_RGB32);
    } else if (display.format() != QImage::Format_RGB32) {
        display = display.convertToFormat(QImage::Format_RGB32);
    }
    if (display.size() == source.size() && display.bytesPerLine() == source.bytesPerLine()) {
        std::memcpy(display.bits(), source.constBits(), size_t(source.sizeInBytes()));
        return;
    }
    const int rows = std::min(display.height(), source.height());
    const size_t rowBytes = size_t(std::min(display.width(), source.width())) * 4;
    for (int y = 0; y < rows; ++y)
        std::memcpy(display.scanLine(y), source.constScanLine(y), rowBytes);
}

void DrawRaster(QImage &display, int raster)
{
    if (raster <= 0 || display.isNull() || display.depth() != 32)
        return;
    const int width = display.width(), height = display.height();
    const std::uint32_t black = 0xFF000000u;
    for (int y = 0; y < height; y += raster) {
        auto *row = reinterpret_cast<std::uint32_t *>(display.scanLine(y));
        auto *below = y + 1 < height ? reinterpret_cast<std::uint32_t *>(display.scanLine(y + 1)) : nullptr;
        for (int x = 0; x < width; x += raster) {
            row[x] = black;
            if (x + 1 < width)
                row[x + 1] = black;
            if (below)
                below[x] = black;
        }
    }
}
