// The tracker's offset: measured from the rests on five dots, and taken out of every look of
// the detector in gaze mode while the desktop's pointer stays where the tracker put it.
#include "ActivateWindow.h"
#include "GazePlayer.h"
#include "GazeTrace.h"
#include "TDotRest.h"
#include "TECButton.h"
#include "TLookOffsetMeasure.h"
#include "TOptions.h"

#include <QTemporaryDir>
#include <QFile>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

constexpr double kRadius = 38; // one degree at 60 cm on a 96 dpi screen
const QPointF kDots[] = {{640, 512}, {192, 154}, {1088, 154}, {1088, 870}, {192, 870}};

// Where the eye rests for one dot of a round, relative to the dot, and whether it is a look
// at the dot at all.
struct TDotLook {
    QPointF Beside; // the user looked this far beside the dot (besides the tracker's offset)
    bool Looked = true;
};

// Plays a round of the check: the eye is still on the last place for a moment after each dot
// appears, then jumps to the dot and rests there (plus the tracker's offset); each dot takes
// the samples from its appearance until its rest is found or 8 s have gone.
std::optional<QPointF> Round(QPointF offset, double sigma, double rate, const std::vector<TDotLook> &looks,
                             std::uint32_t seed, double blinkEveryMs = 0)
{
    TGazeTrace trace(rate, sigma, seed);
    trace.BlinkEveryMs = blinkEveryMs;
    std::vector<TLookOffsetMeasure::TDot> dots;
    QPointF last(640, 960);
    for (size_t i = 0; i < 5; ++i) {
        const QPointF dot = kDots[i];
        const qint64 shown = trace.End();
        trace.Fixate(last + offset, 250);
        const QPointF target = looks[i].Looked ? dot + looks[i].Beside : QPointF(640, 960);
        trace.LookAt(target + offset, 3000);
        last = target;
        TDotRest rest(dot, kRadius);
        for (const TGazeSample &s : trace.Samples())
            if (s.t >= shown && s.t < shown + 8000)
                rest.Add(s.pos, s.t);
        dots.push_back({dot, rest.Centre()});
    }
    return TLookOffsetMeasure(kRadius).Offset(dots);
}

std::vector<TDotLook> AllLooked()
{
    return std::vector<TDotLook>(5);
}

TEST(LookOffsetMeasure, FindsTheConstantOffsetThroughNoiseBlinksAndDotsLookedAtBeside)
{
    const struct {
        const char *Name;
        QPointF Offset;
        double Sigma, Rate, BlinkEveryMs;
        std::vector<TDotLook> Looks;
        double Tolerance;
    } cases[] = {
        {"no offset, still", {0, 0}, 0, 60, 0, AllLooked(), 0.5},
        {"30 px right, sigma 8", {30, 0}, 8, 60, 0, AllLooked(), 2},
        {"diagonal up left, sigma 8, 120 Hz", {-25, -20}, 8, 120, 0, AllLooked(), 2},
        {"40 px down, sigma 15, 30 Hz", {0, 40}, 15, 30, 0, AllLooked(), 4},
        {"30 px right with blinks", {30, 0}, 8, 60, 600, AllLooked(), 2},
        {"one dot looked at beside", {30, 10}, 8, 60, 0, {{}, {{60, 0}}, {}, {}, {}}, 2},
        {"two dots looked at beside, opposite ways", {-20, 15}, 8, 60, 0, {{{0, 70}}, {}, {}, {{-65, 0}}, {}}, 2},
        {"the largest offset taken out", {100, -100}, 3, 60, 0, AllLooked(), 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const std::optional<QPointF> measured = Round(c.Offset, c.Sigma, c.Rate, c.Looks, 7, c.BlinkEveryMs);
        ASSERT_TRUE(measured.has_value());
        EXPECT_NEAR(measured->x(), c.Offset.x(), c.Tolerance);
        EXPECT_NEAR(measured->y(), c.Offset.y(), c.Tolerance);
    }
}

TEST(LookOffsetMeasure, GivesNoOffsetWhenADotWasNeverLookedAtOrTheDotsDisagree)
{
    const struct {
        const char *Name;
        QPointF Offset;
        std::vector<TDotLook> Looks;
    } cases[] = {
        {"the middle dot never looked at", {30, 0}, {{{}, false}, {}, {}, {}, {}}},
        {"the last dot never looked at", {0, 0}, {{}, {}, {}, {}, {{}, false}}},
        // Rests this far beside the dot are looks at something else.
        {"a look far beside a dot", {0, 0}, {{}, {}, {{200, 0}}, {}, {}}},
        {"three dots looked at beside, each its own way",
         {20, 0},
         {{{60, 0}}, {{0, 60}}, {{-60, -20}}, {}, {}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_FALSE(Round(c.Offset, 8, 60, c.Looks, 11).has_value());
    }
}

TEST(LookOffsetMeasure, ARestIsTheMedianOfTheRestingSamplesAndWaitsForAWholeSecondOfThem)
{
    // A rest of 1 s at 60 Hz, with one sample of a blink's dive in it: the dive does not move
    // the centre; before the second is full there is no rest.
    TDotRest rest(QPointF(100, 100), kRadius);
    qint64 t = 0;
    for (; t < 990; t += 16) {
        const QPointF p = t == 480 ? QPointF(100, 700) : QPointF(130 + (t / 16) % 3 - 1, 95);
        rest.Add(p, t);
        ASSERT_FALSE(rest.Centre().has_value()) << t;
    }
    rest.Add(QPointF(130, 95), 1008);
    ASSERT_TRUE(rest.Centre().has_value());
    EXPECT_EQ(*rest.Centre(), QPointF(130, 95));
    // Samples after the rest change nothing.
    rest.Add(QPointF(400, 400), 1030);
    EXPECT_EQ(*rest.Centre(), QPointF(130, 95));

    // Samples that come too seldom (the tracker lost the eye) are no rest.
    TDotRest sparse(QPointF(100, 100), kRadius);
    for (qint64 s = 0; s <= 2000; s += 250)
        sparse.Add(QPointF(100, 100), s);
    EXPECT_FALSE(sparse.Centre().has_value());
}

// ------------------------------------------------------------------ the offset in the looks

constexpr double kCutoff = TOptions::DefaultGazeFilterCutoff;
constexpr double kBeta = TOptions::DefaultGazeFilterBeta;

// Two buttons 60 px apart, the tracker's pointer resting on the right one while the eye rests
// on the left one: the tracker puts the look 100 px to the right.
class LookOffset : public ::testing::Test {
protected:
    LookOffset()
    {
        window.setGeometry(0, 0, 400, 300);
        a = new TECButton(&window);
        b = new TECButton(&window);
        a->setGeometry(50, 50, 81, 81);
        b->setGeometry(150, 50, 81, 81);
        a->OnStare = [this](QObject *) { fired.push_back(a); };
        b->OnStare = [this](QObject *) { fired.push_back(b); };
        window.show();
        ActivateWindow(window);
        player.Windows = {&window};
    }
    ~LookOffset() override { window.hide(); }

    // Rests the eye on the middle of `eye` for 1.5 s, seen by the tracker `offset` away.
    void RestEyeOn(TECButton *eye, QPointF offset)
    {
        TGazeTrace trace(60, 3, 5);
        trace.Fixate(QPointF(eye->mapToGlobal(eye->rect().center())) + offset, 1500);
        player.Play(trace.Samples(), player.Now() + 300);
        player.RunUntil(player.Now() + 300);
    }

    TGazePlayer player{kCutoff, kBeta};
    QWidget window;
    TECButton *a = nullptr;
    TECButton *b = nullptr;
    std::vector<TECButton *> fired;
};

TEST_F(LookOffset, TheOffsetIsTakenOutOfTheLookAndTheControlLookedAtFiresWithoutMovingThePointer)
{
    const QPointF offset(100, 0);
    player.unit->SetLookOffset(offset);
    RestEyeOn(a, offset);
    ASSERT_FALSE(fired.empty());
    EXPECT_EQ(fired.front(), a) << "the control the eye rests on, not the one under the pointer";
    const QPoint eye = a->mapToGlobal(a->rect().center());
    EXPECT_LE((player.unit->Look() - eye).manhattanLength(), 4);
    // The pointer is the tracker's: the detector only nudges it by a pixel and back.
    for (const QPoint &warp : player.pointer->warps)
        EXPECT_LE((warp - (eye + offset.toPoint())).manhattanLength(), 12) << warp.x() << "," << warp.y();

    // Switched off, the look is the tracker's again.
    fired.clear();
    player.unit->SetLookOffset({});
    RestEyeOn(a, offset);
    ASSERT_FALSE(fired.empty());
    EXPECT_EQ(fired.front(), b);
}

TEST(LookOffsetSettings, AnOffsetIsUsedOnlyWhenSwitchedOnAndWithinTheLargestTakenOut)
{
    const struct {
        const char *Lines;
        int X, Y;
        bool On;
        QPointF Applied;
    } cases[] = {
        {"", 0, 0, false, {0, 0}},
        {"LookOffsetX=30\nLookOffsetY=-12\nLookOffsetOn=1", 30, -12, true, {30, -12}},
        {"LookOffsetX=30\nLookOffsetY=-12\nLookOffsetOn=0", 30, -12, false, {0, 0}},
        {"LookOffsetX=100\nLookOffsetY=-100\nLookOffsetOn=1", 100, -100, true, {100, -100}},
        // Further off than the check takes out: a hand-edited file must not leave every
        // control out of the look's reach.
        {"LookOffsetX=0\nLookOffsetY=101\nLookOffsetOn=1", 0, 0, false, {0, 0}},
        {"LookOffsetX=20\nLookOffsetY=x\nLookOffsetOn=1", 20, 0, true, {20, 0}},
    };
    TGazePlayer player{kCutoff, kBeta};
    TControlUnit *saved = ControlUnit;
    ControlUnit = player.unit.get();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Lines);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Dwellpaint.ini"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("[Dwellpaint]\n") + c.Lines + '\n');
        file.close();
        const TOptions options(path);
        EXPECT_EQ(options.LookOffsetX, c.X);
        EXPECT_EQ(options.LookOffsetY, c.Y);
        EXPECT_EQ(options.LookOffsetOn, c.On);
        EXPECT_EQ(player.unit->LookOffset(), c.Applied);
    }
    ControlUnit = saved;
}

} // namespace
