#pragma once

#include "TColor.h"

// How a pen or brush combines with the picture: pmCopy paints its colour, pmNotXor turns each
// touched pixel into NOT (pixel XOR colour), so drawing the same figure twice restores it.
enum TPenMode : std::uint8_t { pmCopy = 0, pmNotXor = 1 };

// Edge colour and line width of figures; also the colour of drawn text.
struct TPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenMode Mode = pmCopy;
};
