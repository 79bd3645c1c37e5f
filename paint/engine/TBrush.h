#pragma once

#include "TColor.h"

// bsClear is the "transparent" fill: closed figures leave their inside alone.
enum TBrushStyle : std::uint8_t { bsSolid = 0, bsClear = 1 };

// Fill of closed figures and of the flood fill.
struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};
