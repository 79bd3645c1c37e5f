#pragma once

#include "TBrush.h"
#include "TFigure.h"
#include "TPen.h"

#include <QImage>
#include <vector>

// Draws figures in the NOT-XOR mix mode: every pixel the pen touches becomes
// NOT (pixel XOR pen colour), every other pixel the brush touches NOT (pixel XOR brush
// colour). Each pixel is changed at most once per figure, so drawing the same figure twice
// restores the picture exactly.
//
// The figure is rasterised by QPainter into a mask that stays all zero between calls; the
// pixels it marks are then changed directly in the picture and cleared in the mask. Only the
// row intervals that can hold the figure are visited, so the cost follows the outline length,
// not the picture size. (QPainter's own raster-op drawing gives the same pixels, much more
// slowly.)
class TNotXorPainter {
public:
    // picture must be QImage::Format_RGB32.
    void Draw(QImage &picture, const TFigure &figure, const TPen &pen, const TBrush &brush);

    // True when no mark is left in the mask (tests: a mark outside the visited intervals
    // would later change pixels of another figure).
    bool MaskIsClear() const;

private:
    void ApplyMask(QImage &picture, std::uint32_t penXor, std::uint32_t brushXor);

    QImage FMask;
    std::vector<TRowSpan> FSpans;
};
