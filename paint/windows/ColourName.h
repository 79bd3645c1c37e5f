#pragma once

#include "TColor.h"

#include <QString>

// A colour in words for assistive technology, as a person would call it: "black", "light grey",
// "dark blue", "orange". Close colours share a name; the name is for telling the swatches apart
// by ear, not for mixing.
QString ColourName(TColor color);
