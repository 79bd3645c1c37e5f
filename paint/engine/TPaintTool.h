#pragma once

#include <cstdint>

// The tools of the drawing pad. Values above ptWatch can occur (an old or foreign value) and
// are treated as an unknown tool.
enum TPaintTool : std::uint8_t {
    ptCircle = 0,
    ptEllipse = 1,
    ptSquare = 2,
    ptRectangle = 3,
    ptPolygon = 4,
    ptLine = 5,
    ptPolyline = 6,
    ptRubber = 7,
    ptFloodFill = 8,
    ptText = 9,
    ptEdgePipette = 10,
    ptFillPipette = 11,
    ptWatch = 12,
};
