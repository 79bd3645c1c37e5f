#pragma once

#include <QPointF>
#include <QtGlobal>
#include <deque>
#include <optional>
#include <utility>

// Where the look rests on one dot of the look check: fed the tracker's samples from when the
// dot appears, it finds the first stretch of RestMs in which most samples lie within a
// fixation's radius of their median, near enough to the dot to be a look at it. The rest's
// centre is the median of those samples: a blink's dive or a stray sample does not move it.
class TDotRest {
public:
    // How long the look must rest on the dot, and which share of the samples must lie within
    // the radius (the rest are strays).
    static constexpr qint64 RestMs = 1000;
    static constexpr double InsideShare = 0.8;
    // Fewer samples than this in a stretch is a tracker that lost the eye, not a rest.
    static constexpr int MinSamples = 10;
    // How far the rest may lie from the dot, in fixation radii: a tracker's offset is about a
    // radius, a look at something else further.
    static constexpr double CaptureRadii = 4.0;

    // `dot` in screen pixels; `radius` a fixation's radius there (one degree).
    TDotRest(QPointF dot, double radius);

    // One sample; ms must not run backwards. Samples after the rest was found change nothing.
    void Add(QPointF pos, qint64 ms);
    // The rest's centre once found.
    const std::optional<QPointF> &Centre() const { return FCentre; }
    QPointF Dot() const { return FDot; }

private:
    // The centre of the samples of FWindow, if they are a rest near the dot.
    std::optional<QPointF> Rest() const;

    QPointF FDot;
    double FRadius;
    std::deque<std::pair<QPointF, qint64>> FWindow;
    std::optional<QPointF> FCentre;
};
