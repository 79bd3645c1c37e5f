#include "TFixationSamples.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

double TrimmedMean(std::vector<double> &values, double share)
{
    std::sort(values.begin(), values.end());
    const size_t cut = size_t(double(values.size()) * share);
    double sum = 0;
    for (size_t i = cut; i < values.size() - cut; ++i)
        sum += values[i];
    return sum / double(values.size() - 2 * cut);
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
