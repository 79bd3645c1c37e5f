// Where points land on the real pad, with and without the loupe: gaze-like traces (σ 0, 3, 8,
// 15 px at 60 and 120 Hz, with a slow drift) and recorded human looks moved onto pad points,
// played through the real pad and the detector with the default settings on a clock of the
// test's own. Without the loupe the eye rests on the target until the point is placed; with it,
// the eye rests on the target until the loupe is up, then looks at the target inside the loupe
// and rests there. The table (printed) holds the error of the placed points in picture pixels:
// median, 90th percentile and worst.
#include "LoupeRig.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Spread over the pad, corners and edges of the loupe's room included.
const QPoint kTargets[] = {{150, 150}, {480, 130}, {820, 160}, {960, 520}, {600, 500}, {300, 480},
                           {120, 880}, {500, 900}, {900, 930}, {333, 317}, {701, 707}, {45, 600}};
constexpr QPoint kHome(500, 40);
// How long the eye rests on the target before it looks into the loupe: the loupe opens when the
// dwell begins to count and the eye needs a moment to see it.
constexpr qint64 kSeeLoupe = 650;
constexpr qint64 kRest = 1600;

struct TErrors {
    std::vector<double> Values;
    int Missed = 0; // trials that placed no point, or more than one
    double Quantile(double q) const
    {
        if (Values.empty())
            return NAN;
        std::vector<double> v = Values;
        std::sort(v.begin(), v.end());
        return v[std::min(v.size() - 1, size_t(std::ceil(q * double(v.size())) - 1))];
    }
};

// The source of the eye's samples for one trial.
struct TEye {
    double Rate = 60;
    double Sigma = 0;
    bool Recorded = false;
};

void RestOn(TLoupeRig &rig, const TEye &eye, QPoint from, QPoint to, qint64 ms, std::uint32_t seed)
{
    if (eye.Recorded)
        rig.RestRecorded(from, to, ms);
    else
        rig.Rest(from, to, ms, eye.Rate, eye.Sigma, seed, eye.Sigma > 0 ? 5 : 0);
}

// One placement: the error of the one point placed, or none when not exactly one was.
std::optional<double> Place(TLoupeRig &rig, const TEye &eye, QPoint target, bool loupe, std::uint32_t seed)
{
    rig.StartFigure();
    // Away from the pad's points for a moment, so that every trial begins with a fresh look.
    rig.Rest({}, kHome, 300, eye.Rate, 2, seed);
    if (!loupe) {
        RestOn(rig, eye, kHome, target, kRest, seed + 1);
    } else {
        RestOn(rig, eye, kHome, target, kSeeLoupe, seed + 1);
        if (!rig.LoupeOpen() || !rig.placed.empty())
            return std::nullopt;
        RestOn(rig, eye, target, rig.LoupeShows(target), kRest, seed + 2);
    }
    if (rig.placed.size() != 1)
        return std::nullopt;
    const QPointF d = QPointF(rig.placed[0].at - target);
    return std::hypot(d.x(), d.y());
}

TErrors Trials(const TEye &eye, bool loupe)
{
    TLoupeRig rig(loupe ? TOptions::DefaultLoupeZoom : 0);
    TErrors errors;
    std::uint32_t seed = 100;
    for (QPoint target : kTargets) {
        const auto e = Place(rig, eye, target, loupe, seed += 10);
        if (e)
            errors.Values.push_back(*e);
        else
            ++errors.Missed;
    }
    return errors;
}

struct TRow {
    std::string Name;
    TEye Eye;
    TErrors Plain, Loupe;
};

TEST(LoupePlacement, TableOfPlacementErrorsWithAndWithoutTheLoupe)
{
    std::vector<TRow> rows;
    for (double rate : {60.0, 120.0})
        for (double sigma : {0.0, 3.0, 8.0, 15.0}) {
            char name[40];
            std::snprintf(name, sizeof name, "sigma %2.0f px, %3.0f Hz", sigma, rate);
            rows.push_back({name, {rate, sigma, false}, {}, {}});
        }
    rows.push_back({"recorded looks, 60 Hz", {60, 0, true}, {}, {}});
    for (TRow &row : rows) {
        row.Plain = Trials(row.Eye, false);
        row.Loupe = Trials(row.Eye, true);
    }

    std::printf("\nPlacement error in picture px (%zu points each): median / 90th pct / worst\n", std::size(kTargets));
    std::printf("%-24s | %-24s | %-24s\n", "eye", "without loupe", "with loupe x4");
    for (const TRow &row : rows) {
        auto cell = [](const TErrors &e) {
            char s[64];
            std::snprintf(s, sizeof s, "%4.1f / %4.1f / %4.1f%s", e.Quantile(0.5), e.Quantile(0.9), e.Quantile(1.0),
                          e.Missed ? " (missed)" : "");
            return std::string(s);
        };
        std::printf("%-24s | %-24s | %-24s\n", row.Name.c_str(), cell(row.Plain).c_str(), cell(row.Loupe).c_str());
    }
    std::fflush(stdout);

    for (const TRow &row : rows) {
        SCOPED_TRACE(row.Name);
        // A look into the loupe places one point, and none before the eye got there, wherever
        // a rest on the target itself does.
        EXPECT_LE(row.Loupe.Missed, row.Plain.Missed);
        if (row.Eye.Recorded) {
            EXPECT_LE(row.Loupe.Quantile(0.5), 3.0);
        } else if (row.Eye.Sigma <= 8) {
            EXPECT_LE(row.Loupe.Quantile(1.0), 2.0);
        }
        // The loupe takes a quarter of the eye's error: it never makes placing worse than a
        // pixel's rounding.
        if (!row.Plain.Values.empty()) {
            EXPECT_LE(row.Loupe.Quantile(1.0), std::max(1.5, row.Plain.Quantile(1.0)));
        }
    }
}

} // namespace
