// The point after a placed one, through the real pad: the eye rests on one pad point until it
// is placed, rests on a moment longer, then looks at another point nearby or further off. The
// next point must wait for a whole dwell from the eye's landing there, and lie where the eye
// rested there, with nothing of the rest before in it.
#include "LoupeRig.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <ostream>

namespace {

constexpr QPoint kFirst(400, 400);
constexpr int kDwellMs = 1200; // the default dwell: both phases

struct TCase {
    const char *Name;
    QPoint Step;       // from the first point to the next
    qint64 StayMs;     // how long the eye stays on the first point after it is placed
    bool Recorded;     // recorded human fixations on both points, else gaze-like jitter
    QPoint Correction; // corrections on the first point there and back, none when null
};

// Failures name the case, not its bytes.
void PrintTo(const TCase &c, std::ostream *os) { *os << c.Name; }

class NextPoint : public ::testing::TestWithParam<TCase> {};

TEST_P(NextPoint, WaitsAWholeDwellFromTheLandingAndLiesOnTheNewRestOnly)
{
    const TCase &c = GetParam();
    TLoupeRig rig(0);
    // Nothing pulls the point to a raster node: the point shows the rest's centre alone.
    rig.pad->Raster = 0;
    rig.StartFigure();
    rig.Rest({}, QPoint(700, 100), 300, 60, 2, 5);
    // Rests on the first point until a moment after it is placed.
    const QPoint first = rig.pad->mapToGlobal(kFirst);
    TGazeTrace toFirst(60, 3, 11);
    toFirst.Fixate(QPoint(700, 100), 17).Saccade(first);
    qint64 offset = rig.player.Now() + 1;
    rig.player.Play(toFirst.Samples(), offset);
    rig.player.RunUntil(offset + toFirst.End());
    auto rest = [&](QPoint at, qint64 ms, std::uint32_t seed) {
        if (c.Recorded)
            rig.player.RestRecorded(at, ms);
        else
            rig.player.RestJittering(at, ms, 3, seed);
    };
    QPoint rested = first;
    if (!c.Correction.isNull()) {
        // Corrections through the dwell, as real eyes make them, each soon after the one
        // before: the same look goes on, and the last of them comes late in the dwell.
        for (QPoint to : {first + c.Correction, first}) {
            rest(rested, 400, 20);
            TGazeTrace correction(60, 3, 13);
            correction.Fixate(rested, 17).Saccade(to);
            offset = rig.player.Now() + 1;
            rig.player.Play(correction.Samples(), offset);
            rig.player.RunUntil(offset + correction.End());
            rested = to;
        }
        ASSERT_TRUE(rig.placed.empty()) << "a correction placed the point";
    }
    for (int i = 0; i < 60 && rig.placed.empty(); ++i)
        rest(rested, 50, 40 + i);
    ASSERT_EQ(rig.placed.size(), 1u) << "the first point was not placed";
    rest(rested, c.StayMs, 21);
    ASSERT_EQ(rig.placed.size(), 1u) << "the first point was not placed";
    ASSERT_GE(rig.player.Now() - rig.placed[0].t, c.StayMs) << "the first point came late";

    // The saccade to the next point; the eye lands where the saccade ends.
    const QPoint next = rested + c.Step;
    TGazeTrace saccade(60, 3, 12);
    saccade.Fixate(rested, 17).Saccade(next);
    offset = rig.player.Now() + 1;
    rig.player.Play(saccade.Samples(), offset);
    const qint64 landed = offset + saccade.End();
    rig.player.RunUntil(landed);
    if (c.Recorded)
        rig.player.RestRecorded(next, 2000);
    else
        rig.player.RestJittering(next, 2000, 3, 31);

    ASSERT_GE(rig.placed.size(), 2u) << "no point placed on the next rest";
    const qint64 after = rig.placed[1].t - landed;
    const QPointF off = QPointF(rig.placed[1].at - rig.pad->mapFromGlobal(next));
    std::printf("%s: next point %lld ms after landing, %.1f px from the new rest\n", c.Name, (long long)after,
                std::hypot(off.x(), off.y()));
    EXPECT_GE(after, kDwellMs) << "the next point came before a whole dwell on it";
    EXPECT_LE(std::hypot(off.x(), off.y()), 2.0) << "the point holds samples of the rest before";
}

const TCase kCases[] = {
    {"60 px, right after the fire", QPoint(60, 0), 100, false, {}},
    {"60 px, a while after the fire", QPoint(0, 60), 400, false, {}},
    {"200 px, right after the fire", QPoint(200, 0), 100, false, {}},
    {"200 px, a while after the fire", QPoint(-140, 140), 400, false, {}},
    {"60 px after corrections", QPoint(-60, 0), 100, false, QPoint(45, 0)},
    {"60 px a while after corrections", QPoint(0, 60), 400, false, QPoint(45, 0)},
    {"200 px after corrections", QPoint(0, 200), 100, false, QPoint(45, 0)},
    {"60 px, recorded rests, right after the fire", QPoint(42, 42), 100, true, {}},
    {"60 px, recorded rests, a while after the fire", QPoint(-60, 0), 400, true, {}},
    {"200 px, recorded rests, right after the fire", QPoint(0, -200), 100, true, {}},
    {"60 px, recorded rests, after corrections", QPoint(-60, 0), 100, true, QPoint(45, 0)},
    {"200 px, recorded rests, after corrections", QPoint(200, 0), 100, true, QPoint(45, 0)},
};

INSTANTIATE_TEST_SUITE_P(Steps, NextPoint, ::testing::ValuesIn(kCases), [](const auto &info) {
    std::string name;
    for (const char *p = info.param.Name; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p)))
            name += *p;
    return name;
});

} // namespace
