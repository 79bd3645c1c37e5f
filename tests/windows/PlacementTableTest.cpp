// Where dwells on the pad place their points: gaze-like traces (σ 0, 3, 8, 15 px at 60 and
// 120 Hz, resting 1.6 s on each target) and recorded human looks moved onto pad points, played
// through the real main window at 1280 x 1024 with the default settings into the real pad.
//
// The table (printed before anything is asserted) gives the distance of each placed point from
// the target, median, 90th percentile and worst, in three columns:
//   before      the filtered look at the moment the dwell fires (what the pad placed before)
//   free        a point where nothing is snapped to: targets between the raster nodes with
//               the raster off, so the robust centre of the rest shows alone
//   on raster   targets on the raster's marks, raster and snapping as the defaults have them
#include "ActivateWindow.h"
#include "MouseEmulation.h"
#include "RecordedGaze.h"
#include "RecordedGazePlayer.h"
#include "TECDrawPad.h"
#include "TOptions.h"
#include "TfrmMain.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>

namespace {

constexpr QSize kScreen(TRecordedGaze::ScreenWidth, TRecordedGaze::ScreenHeight);
constexpr qint64 kRestMs = 1600;
constexpr int kTrials = 60;
// A recorded look is replayed from this long before it, so that the saccade into it is there.
constexpr double kLeadInMs = 300;
constexpr double kTailMs = 150;
constexpr double kApartPx = 120;

struct TErrors {
    std::vector<double> Values;
    int Missed = 0; // targets on which no dwell fired
    double At(double share) const
    {
        if (Values.empty())
            return -1;
        std::vector<double> v = Values;
        std::sort(v.begin(), v.end());
        return v[std::min(v.size() - 1, size_t(share * double(v.size())))];
    }
    double Median() const { return At(0.5); }
    double P90() const { return At(0.9); }
    double Worst() const { return Values.empty() ? -1 : *std::max_element(Values.begin(), Values.end()); }
};

double Distance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// The main window at the recordings' screen size with its real pad; every dwell on the pad is
// noted (where the pad placed its point, where the filtered look was) and the tool set afresh,
// so that each target starts a new figure and no figure drawn can be met.
class Placement : public ::testing::Test {
protected:
    void SetUp() override
    {
        ShowActiveAt(main, QRect(QPoint(0, 0), kScreen));
        pad = main.findChild<TECDrawPad *>();
        ASSERT_NE(pad, nullptr);
        player.Windows = {&main};
        pad->OnStare = [this](QObject *sender) {
            const QPoint before(pad->LastX, pad->LastY);
            pad->Stare(sender);
            dwells.push_back({player.Now(), QPoint(pad->DwellX, pad->DwellY), before});
            pad->PaintInfo.SetTool(ptLine);
        };
    }

    // Raster as the defaults have it, or off.
    void UseRaster(bool on)
    {
        pad->Raster = on ? TOptions().RasterWidth : 0;
        pad->PaintInfo.SetTool(ptLine);
    }

    struct TDwell {
        qint64 t;
        QPoint placed;
        QPoint filtered;
    };
    struct TTarget {
        qint64 from;
        qint64 to;
        QPointF at; // in pad coordinates
    };
    // The first dwell within each target's time gives its errors.
    void Score(const std::vector<TTarget> &targets, TErrors &placed, TErrors *filtered)
    {
        for (const TTarget &target : targets) {
            auto it = std::find_if(dwells.begin(), dwells.end(),
                                   [&](const TDwell &d) { return d.t >= target.from && d.t < target.to; });
            if (it == dwells.end()) {
                ++placed.Missed;
                continue;
            }
            placed.Values.push_back(Distance(it->placed, target.at));
            if (filtered)
                filtered->Values.push_back(Distance(it->filtered, target.at));
        }
        dwells.clear();
    }

    // Targets in the middle of the pad: on raster nodes, or as far from every node as can be.
    std::vector<QPoint> Targets(bool onRaster, std::uint32_t seed) const
    {
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> x(8, 45), y(8, 30), pocket(7, 8);
        std::vector<QPoint> targets;
        // Far apart, as the corners of a figure are: a target within two fixation radii of the
        // one before is, for the look stage, the same look corrected.
        for (int i = 0; i < kTrials; ++i) {
            QPoint p;
            do
                p = QPoint(x(random) * 15, y(random) * 15);
            while (!targets.empty() && Distance(p, targets.back()) < kApartPx);
            if (!onRaster)
                p += QPoint(pocket(random), pocket(random));
            targets.push_back(p);
        }
        return targets;
    }

    // Gaze-like jitter resting on each target in turn, after a saccade to it.
    void PlayJitter(const std::vector<QPoint> &targets, double rate, double sigma, std::uint32_t seed,
                    TErrors &placed, TErrors *filtered)
    {
        TGazeTrace trace(rate, sigma, seed);
        trace.Fixate(pad->mapToGlobal(QPointF(400, 300)), 500);
        std::vector<TTarget> spans;
        for (QPoint target : targets) {
            const qint64 from = trace.End();
            trace.Saccade(pad->mapToGlobal(QPointF(target)));
            trace.Fixate(pad->mapToGlobal(QPointF(target)), kRestMs);
            spans.push_back({from, trace.End(), QPointF(target)});
        }
        const qint64 offset = player.Now() + 1;
        for (TTarget &s : spans) {
            s.from += offset;
            s.to += offset;
        }
        player.Play(trace.Samples(), offset);
        player.RunUntil(offset + trace.End());
        Score(spans, placed, filtered);
    }

    // Every recorded look at the dot, each moved so that its median lies on a target.
    void PlayRecorded(bool onRaster, bool hz60, TErrors &placed, TErrors *filtered)
    {
        std::uint32_t seed = 40;
        for (const QString &name : TRecordedGaze::TraceNames(QStringLiteral("points_"))) {
            const TRecordedTrace trace = TRecordedGaze::Load(name, hz60);
            ASSERT_FALSE(trace.Samples.empty()) << name.toStdString();
            const std::vector<TRecordedLook> looks = TRecordedGaze::Looks(name, QStringLiteral("points"));
            const std::vector<QPoint> targets = Targets(onRaster, seed++);
            double previousEnd = 0;
            for (size_t i = 0; i < looks.size(); ++i) {
                const TRecordedLook &look = looks[i];
                const QPointF at(targets[i % targets.size()]);
                const double from = std::max(previousEnd, look.Start - kLeadInMs);
                previousEnd = look.End;
                const QPointF shift = pad->mapToGlobal(at) - look.Target;
                const auto replay = TMouseEmulation(kScreen).Replay(trace.Samples, from, look.End + kTailMs, shift);
                const qint64 offset = player.Now() + 1;
                player.Play(replay, offset);
                Score({{offset + qint64(look.Start - from), offset + replay.End + 1, at}}, placed, filtered);
            }
        }
    }

    TfrmMain main;
    TECDrawPad *pad = nullptr;
    TRecordedGazePlayer player;
    std::vector<TDwell> dwells;
};

void PrintRow(const char *what, double rate, double sigma, const TErrors &before, const TErrors &free,
              const TErrors &raster)
{
    auto cell = [](const TErrors &e) {
        static char text[4][64];
        static int next = 0;
        char *s = text[next++ % 4];
        std::snprintf(s, 64, "%4.1f %4.1f %4.1f (%zu, %d missed)", e.Median(), e.P90(), e.Worst(), e.Values.size(),
                      e.Missed);
        return s;
    };
    std::printf("| %-16s | %4.0f | %5.1f | %-30s | %-30s | %-30s |\n", what, rate, sigma, cell(before), cell(free),
                cell(raster));
}

TEST_F(Placement, PointsLandWhereTheEyeRested)
{
    std::printf("\nplaced points: distance from the target in px, median / 90th percentile / worst (points)\n");
    std::printf("| %-16s | %4s | %5s | %-30s | %-30s | %-30s |\n", "trace", "Hz", "σ px", "before (filtered look)",
                "free (raster off)", "on raster (defaults)");
    std::printf("|---|---|---|---|---|---|\n");
    struct TCondition {
        double sigma;
        double rate;
    } const conditions[] = {{0, 60}, {0, 120}, {3, 60}, {3, 120}, {8, 60}, {8, 120}, {15, 60}, {15, 120}};
    std::vector<std::pair<TCondition, TErrors>> onRaster;
    std::uint32_t seed = 1;
    for (const TCondition &c : conditions) {
        TErrors before, free, raster;
        UseRaster(false);
        PlayJitter(Targets(false, seed), c.rate, c.sigma, seed, free, &before);
        UseRaster(true);
        PlayJitter(Targets(true, seed + 100), c.rate, c.sigma, seed + 100, raster, nullptr);
        ++seed;
        PrintRow("gaze-like", c.rate, c.sigma, before, free, raster);
        onRaster.push_back({c, raster});
    }
    std::vector<std::pair<bool, TErrors>> recordedFree;
    for (bool hz60 : {true, false}) {
        TErrors before, free, raster;
        UseRaster(false);
        PlayRecorded(false, hz60, free, &before);
        UseRaster(true);
        PlayRecorded(true, hz60, raster, nullptr);
        PrintRow("recorded looks", hz60 ? 60 : 1000, -1, before, free, raster);
        recordedFree.push_back({hz60, free});
        recordedFree.push_back({hz60, raster});
    }
    std::fflush(stdout);

    for (const auto &[c, e] : onRaster) {
        EXPECT_EQ(e.Missed, 0) << "σ " << c.sigma << " at " << c.rate << " Hz: a rest of 1.6 s did not dwell";
        if (c.sigma == 8) {
            EXPECT_LE(e.Worst(), 2.0) << "σ " << c.sigma << " at " << c.rate << " Hz";
        }
    }
    for (const auto &[hz60, e] : recordedFree)
        EXPECT_LE(e.Median(), 3.0) << (hz60 ? "60 Hz" : "recorded rate");
}

} // namespace
