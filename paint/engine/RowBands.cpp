#include "RowBands.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace {

// Below this a band is not worth a thread's start (some tens of microseconds).
constexpr std::int64_t kBandBytes = std::int64_t(8) << 20;
// More threads than this add nothing: the memory is saturated.
constexpr int kMaxThreads = 8;

} // namespace

void ForRowBands(int rows, std::int64_t bytes, const std::function<void(int first, int end)> &work)
{
    if (rows <= 0)
        return;
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    const int bands = int(std::clamp<std::int64_t>(bytes / kBandBytes, 1, std::min({kMaxThreads, cores, rows})));
    if (bands == 1) {
        work(0, rows);
        return;
    }
    std::vector<std::thread> threads;
    threads.reserve(std::size_t(bands - 1));
    const auto first = [&](int band) { return int(std::int64_t(rows) * band / bands); };
    for (int band = 1; band < bands; ++band)
        threads.emplace_back([&, band] { work(first(band), first(band + 1)); });
    work(0, first(1));
    for (std::thread &t : threads)
        t.join();
}
