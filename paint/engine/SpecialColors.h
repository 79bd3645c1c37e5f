#pragma once

#include "TColor.h"

// Answers of the colour chooser besides a colour. Every real colour has a high byte of 0,
// so neither value can be mistaken for one.
constexpr TColor ColorTransparent = 0xFF000000u;
constexpr TColor ColorCancel = 0x0F000000u;

constexpr bool IsRealColor(TColor value)
{
    return (value & 0xFF000000u) == 0;
}
