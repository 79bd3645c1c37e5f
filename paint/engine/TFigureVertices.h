#pragma once

#include "TPaintInfo.h"

#include <QPoint>
#include <cstdint>
#include <map>
#include <vector>

// The corners and ends of the figures drawn in a picture, as the history's states have them:
// each figure is kept with the step that drew it, so that an undone figure offers its points
// no more and a redone one offers them again. A step the pad did not record (a picture
// opened, a new picture) ends what is known: the figures before it are not offered.
class TFigureVertices {
public:
    // How many steps are remembered at most; the oldest go first.
    static constexpr std::size_t MaxSteps = 1000;

    // The points of the figure Info completes that a later point may want to meet: the corners
    // of a rectangle or square, the ends of a line, the vertices of a polygon or polyline, the
    // centre and the four outermost points of a circle or ellipse. None for other tools.
    static std::vector<QPoint> Of(const TPaintInfo &info);

    // The step from history state `before` to `after` drew a figure with these points.
    void Record(std::uint64_t before, std::uint64_t after, std::vector<QPoint> points);
    // Every point of the recorded figures that led to `state`, newest figure first.
    const std::vector<QPoint> &At(std::uint64_t state) const;

private:
    struct TStep {
        std::uint64_t Before = 0;
        std::vector<QPoint> Points;
    };
    std::map<std::uint64_t, TStep> FSteps;
    mutable std::uint64_t FCachedState = 0;
    mutable bool FCacheValid = false;
    mutable std::vector<QPoint> FCached;
};
