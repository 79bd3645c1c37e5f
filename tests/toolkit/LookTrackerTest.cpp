// The look stage on its own: gaze traces fed straight into the tracker, and which fixations
// are one look. Corrections soon after a landing join the look; once a control fired on it,
// the next fixation elsewhere is a look of its own that counts from its own landing.
#include "GazeTrace.h"
#include "TLookTracker.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr QPointF kRest(400, 400);

struct TCase {
    std::string Name;
    bool Fired;                // a control fires on the first rest before the eye moves on
    QPointF Step;              // where the eye goes from the first rest
    bool Blink = false;        // the tracker loses the eye for a moment instead of the step
    QPointF Correction = {};   // a correction soon after landing at the step's end, none when null
    bool NewLook = true;       // the rest at the end is a look other than the first rest's
};

// Failures name the case, not its bytes.
void PrintTo(const TCase &c, std::ostream *os) { *os << c.Name; }

struct TRun {
    int FirstId = 0;
    int LastId = 0;
    int SteppedId = 0;
    qint64 Landed = 0; // when the step's saccade ended
    TLook Last;
};

void Feed(TLookTracker &tracker, const TGazeTrace &trace, size_t &fed)
{
    const std::vector<TGazeSample> &samples = trace.Samples();
    for (; fed < samples.size(); ++fed)
        tracker.Sample(samples[fed].pos.toPoint(), 1000 + samples[fed].t);
}

TRun Play(const TCase &c)
{
    TLookTracker tracker;
    TGazeTrace trace(60, 2, 7);
    size_t fed = 0;
    TRun run;
    // The first rest: corrected once soon after its landing, and resting on a short while
    // after the fire, so that it left no longer after its last fixation began than a
    // correction waits.
    trace.LookAt(kRest + QPointF(-300, 0), 300).LookAt(kRest + QPointF(40, 35), 250).LookAt(kRest, 350);
    Feed(tracker, trace, fed);
    run.FirstId = tracker.Current().Id;
    if (c.Fired)
        tracker.EndLook();
    trace.Fixate(kRest, 100);
    if (c.Blink)
        trace.Gap(120).Fixate(kRest, 400);
    else
        trace.Saccade(kRest + c.Step);
    run.Landed = 1000 + trace.End();
    if (!c.Blink)
        trace.Fixate(kRest + c.Step, 250);
    Feed(tracker, trace, fed);
    run.SteppedId = tracker.Current().Id;
    if (!c.Correction.isNull())
        trace.LookAt(kRest + c.Step + c.Correction, 300);
    else
        trace.Fixate(kRest + c.Step, 300);
    Feed(tracker, trace, fed);
    run.Last = tracker.Current();
    run.LastId = run.Last.Id;
    return run;
}

const std::vector<TCase> kCases = {
    {"before a fire a correction of 60 px joins the look", false, {60, 0}, false, {}, false},
    {"before a fire a correction back to where the look began joins it", false, {45, 40}, false, {}, false},
    {"after a fire a rest 60 px away is a look of its own", true, {60, 0}},
    {"after a fire a rest 45 px away is a look of its own", true, {0, 45}},
    {"after a fire a rest 200 px away is a look of its own", true, {-140, 140}},
    {"before a fire a rest 200 px away is a look of its own too", false, {200, 0}},
    {"after a fire a blink keeps the look", true, {}, true, {}, false},
    {"the look after a fire takes its own corrections", true, {60, 0}, false, {40, 25}},
};

class LookTracker : public ::testing::TestWithParam<TCase> {};

TEST_P(LookTracker, FixationsJoinTheLookOnlyUntilItFired)
{
    const TCase &c = GetParam();
    const TRun run = Play(c);
    ASSERT_EQ(run.Last.Kind, TLook::TKind::Fixation);
    if (!c.NewLook) {
        EXPECT_EQ(run.LastId, run.FirstId);
        return;
    }
    EXPECT_GT(run.LastId, run.FirstId);
    EXPECT_EQ(run.LastId, run.SteppedId) << "the new look lost its corrections";
    // A new look counts from its own landing, never from the look before.
    EXPECT_GE(run.Last.Onset, run.Landed);
    EXPECT_LE(run.Last.Onset, run.Landed + TLookTracker::LandingMs + 20);
}

INSTANTIATE_TEST_SUITE_P(Traces, LookTracker, ::testing::ValuesIn(kCases), [](const auto &info) {
    std::string name;
    for (char ch : info.param.Name)
        if (std::isalnum(static_cast<unsigned char>(ch)))
            name += ch;
    return name;
});

} // namespace
