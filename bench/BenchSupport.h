// Helpers shared by the benchmarks: settings of a given picture size, and timing of an
// operation against a baseline in the same run.
#pragma once

#include "TOptions.h"

#include <QString>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

// Installs settings (defaults, no file) with the given picture size while it lives.
class TBenchSettings {
public:
    TBenchSettings(int width, int height)
        : FSaved(Options), FSettings(std::make_unique<TOptions>(QStringLiteral("/nonexistent/dwell-bench.ini")))
    {
        FSettings->PicWidth = width;
        FSettings->PicHeight = height;
        Options = FSettings.get();
    }
    ~TBenchSettings() { Options = FSaved; }
    TBenchSettings(const TBenchSettings &) = delete;
    TBenchSettings &operator=(const TBenchSettings &) = delete;

private:
    TOptions *FSaved;
    std::unique_ptr<TOptions> FSettings;
};

// Times the operation and the baseline alternately in every iteration; the benchmark's own
// time is the operation's (UseManualTime). The counters give both medians and their ratio.
class TRatioTimer {
public:
    using Clock = std::chrono::steady_clock;

    template <class Baseline, class Operation>
    void Iterate(benchmark::State &state, Baseline &&baseline, Operation &&operation)
    {
        Iterate(state, [] {}, baseline, operation);
    }

    // The same with an untimed preparation before each pair (a first point to place, a
    // figure to undo).
    template <class Prepare, class Baseline, class Operation>
    void Iterate(benchmark::State &state, Prepare &&prepare, Baseline &&baseline, Operation &&operation)
    {
        for (auto _ : state) {
            state.PauseTiming();
            prepare();
            state.ResumeTiming();
            const auto t0 = Clock::now();
            baseline();
            const auto t1 = Clock::now();
            operation();
            const auto t2 = Clock::now();
            const double base = std::chrono::duration<double>(t1 - t0).count();
            const double op = std::chrono::duration<double>(t2 - t1).count();
            FBase.push_back(base);
            FOp.push_back(op);
            state.SetIterationTime(op);
        }
        Report(state);
    }

    // For operations that change their input (a fill): prepare runs untimed before the baseline
    // and again before the operation, so both start from the same state.
    template <class Prepare, class Baseline, class Operation>
    void IterateFromSameState(benchmark::State &state, Prepare &&prepare, Baseline &&baseline, Operation &&operation)
    {
        for (auto _ : state) {
            state.PauseTiming();
            prepare();
            state.ResumeTiming();
            const auto t0 = Clock::now();
            baseline();
            const auto t1 = Clock::now();
            state.PauseTiming();
            prepare();
            state.ResumeTiming();
            const auto t2 = Clock::now();
            operation();
            const auto t3 = Clock::now();
            const double base = std::chrono::duration<double>(t1 - t0).count();
            const double op = std::chrono::duration<double>(t3 - t2).count();
            FBase.push_back(base);
            FOp.push_back(op);
            state.SetIterationTime(op);
        }
        Report(state);
    }

private:
    void Report(benchmark::State &state)
    {
        const double op = Median(FOp), base = Median(FBase);
        state.counters["median_ms"] = op * 1e3;
        state.counters["baseline_ms"] = base * 1e3;
        state.counters["ratio"] = base > 0 ? op / base : 0;
    }

    static double Median(std::vector<double> v)
    {
        if (v.empty())
            return 0;
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    }

    std::vector<double> FOp, FBase;
};

// A plain copy of a whole picture's bytes, the floor of any operation that touches every pixel
// once. The copy is kept from the optimiser.
class TCopyBaseline {
public:
    explicit TCopyBaseline(qsizetype bytes) : FCopy(size_t(bytes)) {}
    void operator()(const uchar *source)
    {
        benchmark::DoNotOptimize(source);
        std::memcpy(FCopy.data(), source, FCopy.size());
        benchmark::DoNotOptimize(FCopy.data());
        benchmark::ClobberMemory();
    }

private:
    std::vector<unsigned char> FCopy;
};
