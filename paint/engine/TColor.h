#pragma once

#include <QColor>
#include <QRgb>
#include <cstdint>

// A colour as the programs pass it around: red in the lowest byte, then green, then blue;
// the high byte is 0 for every real colour.
using TColor = std::uint32_t;

constexpr TColor clBlack = 0x000000u;
constexpr TColor clWhite = 0xFFFFFFu;

constexpr TColor RGBToColor(int red, int green, int blue)
{
    return TColor(red & 0xFF) | (TColor(green & 0xFF) << 8) | (TColor(blue & 0xFF) << 16);
}

// The opaque picture pixel (QImage::Format_RGB32) of a colour.
constexpr QRgb ColorToRgb(TColor color)
{
    return 0xFF000000u | ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
}

// The colour of a picture pixel; its alpha byte is ignored.
constexpr TColor RgbToColor(QRgb pixel)
{
    return ((pixel >> 16) & 0xFFu) | (pixel & 0xFF00u) | ((pixel & 0xFFu) << 16);
}

inline QColor ColorToQColor(TColor color)
{
    return QColor::fromRgb(ColorToRgb(color));
}
