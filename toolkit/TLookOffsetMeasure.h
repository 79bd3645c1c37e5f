#pragma once

#include <QPointF>
#include <optional>
#include <vector>

// The tracker's constant offset from the rests on the look check's dots: each dot gives the
// offset of its rest from the dot; the offset is the mean of those that agree with the
// median of all (a dot looked at a little beside it is left out). There is no offset while a
// dot has no rest, or too few agree: the check says so rather than guess.
class TLookOffsetMeasure {
public:
    // One dot and the centre of the look's rest on it, none where the look never rested there.
    struct TDot {
        QPointF Dot;
        std::optional<QPointF> Rest;
    };
    // How many dots must agree, and how far from the median an agreeing dot's offset may lie,
    // in fixation radii.
    static constexpr int MinAgreeing = 3;
    static constexpr double AgreeRadii = 1.0;

    // `radius`: a fixation's radius in pixels (one degree).
    explicit TLookOffsetMeasure(double radius) : FRadius(radius) {}

    // Where the tracker places the look, relative to where the eye is.
    std::optional<QPointF> Offset(const std::vector<TDot> &dots) const;

private:
    double FRadius;
};
