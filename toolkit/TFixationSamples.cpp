#include "TFixationSamples.h"

#include <algorithm>
#include <numeric>
#include <cmath>
#include <vector>

namespace {

double TrimmedMean(std::vector<double> &values, double share)
{
    // Only which values are cut matters, not their order: two partitions instead of a sort, as
    // this runs at every move on up to a dwell time of samples.
    const size_t cut = size_t(double(values.size()) * share);
    const auto first = values.begin() + qsizetype(cut), last = values.end() - qsizetype(cut);
    std::nth_element(values.begin(), first, values.end());
    std::nth_element(first, last, values.end());
    return std::accumulate(first, last, 0.0) / double(values.size() - 2 * cut);
}

} // namespace

void TFixationSamples::Take(QPointF raw, qint64 now)
{
    FSamples.push_back({raw, now});
    while (!FSamples.empty() && now - FSamples.front().Ms > KeepMs)
        FSamples.pop_front();
}

std::optional<QPointF> TFixationSamples::Centre(qint64 since, QPointF around, double radius) const
{
    std::vector<double> xs, ys;
    for (auto it = FSamples.rbegin(); it != FSamples.rend() && it->Ms >= since; ++it) {
        if (std::hypot(it->Pos.x() - around.x(), it->Pos.y() - around.y()) > radius)
            continue;
        xs.push_back(it->Pos.x());
        ys.push_back(it->Pos.y());
    }
    if (xs.empty())
        return std::nullopt;
    return QPointF(TrimmedMean(xs, TrimShare), TrimmedMean(ys, TrimShare));
}
