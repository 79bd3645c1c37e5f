#pragma once

#include <QPointF>
#include <QtGlobal>
#include <deque>
#include <optional>

// The pointer samples of the last few seconds, kept beside the look stage so that a dwell can
// place its point where the eye rested during the dwell, not where the filtered pointer
// happened to be when it fired.
//
// The centre is robust: per axis, the mean of the middle samples (the highest and lowest fifth
// left out), taken only from samples within the fixation's radius of where the look rests, so
// that a stray sample or the first dive of a blink cannot pull it.
class TFixationSamples {
public:
    // How long samples are kept: longer than any dwell the settings allow.
    static constexpr qint64 KeepMs = 6000;
    // The share of samples left out at each end of each axis.
    static constexpr double TrimShare = 0.2;

    void Take(QPointF raw, qint64 now);
    void Clear() { FSamples.clear(); }
    // The robust centre of the samples taken from `since` on that lie within `radius` of
    // `around`; none when there is no such sample.
    std::optional<QPointF> Centre(qint64 since, QPointF around, double radius) const;

private:
    struct TSample {
        QPointF Pos;
        qint64 Ms;
    };
    std::deque<TSample> FSamples;
};
