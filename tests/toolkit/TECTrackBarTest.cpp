/*
 * Drives a TECTrackBar through its setters and its gaze calls and reads back the cells, the
 * painted picture, the value and the number of change calls. Each test builds a Slider, which sets
 * the range and value first and counts changes only from then on. The picture tests compare single
 * pixels with edges worked out by hand, and the tables cover rounding, clamping and hits on cell
 * edges. The last test sends real mouse moves and steps the shared ControlUnit by hand, so there
 * the order of move, wait and tick matters.
 */
#include "NoPressPause.h"
#include "TControlUnit.h"
#include "TECTrackBar.h"

#include <QPalette>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A slider of the given size in a window of its own, with the value rules' start state.
struct Slider {
    // The window is the bar's parent and deletes it, so bar is never deleted here.
    QWidget window;
    TECTrackBar *bar;
    int changes = 0;

    // The value is written last, so it is clamped against the final range. OnChange is set after
    // that, which keeps the set-up out of the count. The handler holds this, so a Slider must stay
    // where it was built and not be copied.
    Slider(int width, int height, int min, int max, int value)
    {
        window.resize(width + 20, height + 20);
        bar = new TECTrackBar(&window);
        bar->setGeometry(10, 10, width, height);
        bar->SetMax(max);
        bar->SetMin(min);
        bar->SetValue(value);
        bar->OnChange = [this](QObject *sender) {
            EXPECT_EQ(sender, bar);
            ++changes;
        };
    }

    QRgb Pixel(int x, int y) const { return bar->Picture().pixel(x, y); }
    std::vector<int> Edges() const
    {
        std::vector<int> edges;
        for (const TField &c : bar->Cells())
            edges.push_back(c.RightEdge);
        return edges;
    }
};

// QRgb holds alpha in its top byte; it has to be ff, or no opaque pixel would compare equal.
constexpr QRgb kYellow = 0xffffff00;
constexpr QRgb kRed = 0xffff0000;

} // namespace

struct CellWidthCase {
    int width, min, max, step;
};

class CellWidth : public ::testing::TestWithParam<CellWidthCase> {};

// The strip is shared by max - min + 1 cells: 1090 over 1 to 4 is 272.5 and gives 272, while 1094
// is 273.5 and gives 274. Ordinary rounding up of halves would fail the first of these. The range
// 8 to 7 has no cells and must give 0, not a division by zero.
TEST_P(CellWidth, RoundsToNearestWithHalvesToEven)
{
    const CellWidthCase c = GetParam();
    EXPECT_EQ(TECTrackBar::CellWidth(c.width, c.min, c.max), c.step);
}

INSTANTIATE_TEST_SUITE_P(TECTrackBar, CellWidth,
                         ::testing::Values(CellWidthCase{1090, 5, 14, 109},   // exact
                                           CellWidthCase{1090, 1, 25, 44},    // 43.6 up
                                           CellWidthCase{1090, 1, 4, 272},    // 272.5 to even: down
                                           CellWidthCase{1094, 1, 4, 274},    // 273.5 to even: up
                                           CellWidthCase{1000, 1, 3, 333},    // 333.3 down
                                           CellWidthCase{1090, -3, 6, 109},   // negative values
                                           CellWidthCase{1090, 7, 7, 1090},   // one cell: whole strip
                                           CellWidthCase{1090, 8, 7, 0}));    // no cells

TEST(TECTrackBar, RepaintBuildsCellsTicksAndBar)
{
    Slider s(1090, 45, 5, 14, 6);
    EXPECT_EQ(s.Edges(), (std::vector<int>{109, 218, 327, 436, 545, 654, 763, 872, 981, 1090}));
    ASSERT_EQ(s.bar->Cells().size(), 10u);
    EXPECT_EQ(s.bar->Cells().front().CellValue, 5);
    EXPECT_EQ(s.bar->Cells().back().CellValue, 14);

    // Red ticks at each inner cell edge from row 15 up to row 29, none below.
    for (int x = 109; x <= 981; x += 109) {
        EXPECT_EQ(s.Pixel(x, 15), kRed) << x;
        EXPECT_EQ(s.Pixel(x, 29), kRed) << x;
        EXPECT_NE(s.Pixel(x, 30), kRed) << x;
        EXPECT_NE(s.Pixel(x, 14), kRed) << x;
    }
    // The last cell's edge is 1090, just past the picture, so it has no tick; column 1089 belongs
    // to the frame.
    EXPECT_NE(s.Pixel(1089, 20), kRed);
    // The bar covers the cells of 5 and 6: 0 to 218 (exclusive), inside the frame.
    EXPECT_EQ(s.Pixel(5, 5), kYellow);
    EXPECT_EQ(s.Pixel(217, 5), kYellow);
    EXPECT_NE(s.Pixel(218, 5), kYellow);
    // Sunken frame: shadow on the left and top, highlight on the right and bottom.
    const QPalette pal = s.bar->palette();
    EXPECT_EQ(s.Pixel(0, 20), pal.color(QPalette::Dark).rgb());
    EXPECT_EQ(s.Pixel(500, 0), pal.color(QPalette::Dark).rgb());
    EXPECT_EQ(s.Pixel(1089, 20), pal.color(QPalette::Light).rgb());
    EXPECT_EQ(s.Pixel(500, 44), pal.color(QPalette::Light).rgb());
    EXPECT_EQ(s.Pixel(500, 5), pal.color(QPalette::Base).rgb());
}

TEST(TECTrackBar, LastCellReachesTheEndWhateverTheRounding)
{
    // Step 44: the 25th cell's box is 1056-1100, but the bar and the hit test end at 1090.
    Slider s(1090, 45, 1, 25, 25);
    EXPECT_EQ(s.bar->Cells().size(), 25u);
    EXPECT_EQ(s.bar->Cells()[23].RightEdge, 1056);
    EXPECT_EQ(s.bar->Cells().back().RightEdge, 1090);
    EXPECT_EQ(s.bar->Picture().width(), 1090);
    // Value 25 fills the whole strip. Column 1088 is the last one inside the frame, and it lies
    // beyond the 24th edge at 1056, so the bar has to be drawn in the stretched last cell too.
    EXPECT_EQ(s.Pixel(1088, 5), kYellow);
}

TEST(TECTrackBar, FourValuesUseCellWidth272AndCentreTheLastLabel)
{
    Slider s(1090, 45, 1, 4, 1);
    EXPECT_EQ(s.Edges(), (std::vector<int>{272, 544, 816, 1090}));
    EXPECT_EQ(s.Pixel(816, 20), kRed);
    // The label "4" is drawn inside its computed box 816-1088, centred there.
    const QRgb background = s.bar->palette().color(QPalette::Base).rgb();
    // The start values are crossed: if no pixel differs from the background, lo stays above hi and
    // the assertion below fails. The scan begins at 817 to miss the red tick at 816. With value 1
    // the yellow bar ends at 272, so what is found here is the label, whose box has its middle at
    // (816 + 1088) / 2 = 952.
    int lo = 2000, hi = -1;
    for (int x = 817; x < 1089; ++x)
        for (int y = 15; y < 30; ++y)
            if (s.Pixel(x, y) != background) {
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
    ASSERT_LE(lo, hi) << "no label drawn in the last cell";
    EXPECT_GE(lo, 816);
    EXPECT_LE(hi, 1088);
    EXPECT_NEAR((lo + hi) / 2.0, 952, 4);
}

struct ValueCase {
    const char *what;
    int min, max, value; // start state
    char field;          // 'v' Value, 'n' Min, 'x' Max
    int written;
    int expected;
    int changes;
};

class ValueRules : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ValueRules, ClampAndNotifyOnlyOnChange)
{
    const ValueCase c = GetParam();
    Slider s(1090, 45, c.min, c.max, c.value);
    // Makes sure the start state was taken as written; otherwise the expected number of changes
    // would mean nothing.
    ASSERT_EQ(s.bar->Value(), c.value);
    switch (c.field) {
    case 'v': s.bar->SetValue(c.written); break;
    case 'n': s.bar->SetMin(c.written); break;
    case 'x': s.bar->SetMax(c.written); break;
    }
    EXPECT_EQ(s.bar->Value(), c.expected);
    EXPECT_EQ(s.changes, c.changes);
}

// Notification depends on the value after clamping, not on the written one: 99 with Max 14 and
// value 14 ends at 14 and makes no call. Moving a limit past the value drags it along and notifies
// once, as Min 8 does with value 6.
INSTANTIATE_TEST_SUITE_P(
    TECTrackBar, ValueRules,
    ::testing::Values(ValueCase{"above Max", 5, 14, 6, 'v', 30, 14, 1}, ValueCase{"below Min", 5, 14, 6, 'v', 2, 5, 1},
                      ValueCase{"inside", 5, 14, 6, 'v', 9, 9, 1}, ValueCase{"same", 5, 14, 6, 'v', 6, 6, 0},
                      ValueCase{"clamped to same", 5, 14, 14, 'v', 99, 14, 0},
                      ValueCase{"Min raises Value", 5, 14, 6, 'n', 8, 8, 1},
                      ValueCase{"Min below Value", 5, 14, 6, 'n', 2, 6, 0},
                      ValueCase{"Max lowers Value", 1, 14, 6, 'x', 4, 4, 1},
                      ValueCase{"Max above Value", 5, 14, 6, 'x', 20, 6, 0}),
    [](const auto &info) {
        // Test names may not hold blanks, so "above Max" becomes above_Max.
        std::string name = info.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(TECTrackBar, EveryWriteRepaintsEvenWithoutChange)
{
    Slider s(1090, 45, 5, 14, 6);
    s.bar->resize(545, 45);
    // Writes the value it already has: the new picture width and cell edges must come from this
    // write although nothing is notified.
    s.bar->SetValue(6);
    EXPECT_EQ(s.changes, 0);
    EXPECT_EQ(s.bar->Picture().width(), 545);
    EXPECT_EQ(s.bar->Cells()[0].RightEdge, 54); // 545 / 10 = 54.5, to even
}

struct HitCase {
    int lastX;
    int value;
};

class HitTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(HitTest, StarePicksTheCellUnderLastX)
{
    const HitCase c = GetParam();
    // The start value 10 is expected only by the case beyond the strip, so a stare that does
    // nothing cannot pass for a hit in the others.
    Slider s(1090, 45, 5, 14, 10);
    s.bar->EyeMouseMove(Qt::NoModifier, c.lastX, 20);
    s.bar->Stare(ControlUnit);
    EXPECT_EQ(s.bar->Value(), c.value);
}

INSTANTIATE_TEST_SUITE_P(TECTrackBar, HitTest,
                         ::testing::Values(HitCase{0, 5}, HitCase{108, 5},
                                           HitCase{109, 6}, // a right edge belongs to the next cell
                                           HitCase{980, 13}, HitCase{981, 14}, HitCase{1089, 14},
                                           HitCase{1090, 10})); // beyond the strip: unchanged

TEST(TECTrackBar, StareBeforeAnyMovePicksTheFirstCell)
{
    Slider s(1090, 45, 5, 14, 10);
    s.bar->OnStare(ControlUnit);
    EXPECT_EQ(s.bar->Value(), 5);
    EXPECT_EQ(s.changes, 1);
}

TEST(TECTrackBar, SidewaysMoveKeepsTheDwellAndPicksTheLastPosition)
{
    NoPressPause noPause;
    Slider s(1090, 45, 5, 14, 6);
    s.window.show();
    s.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s.window));

    QTest::mouseMove(s.bar, QPoint(50, 20));
    // Under a real X server the move arrives a little later.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ControlUnit->Current() == s.bar; }, 2000));
    ControlUnit->TimerTick(); // warning phase
    ASSERT_TRUE(ControlUnit->Warning());
    QTest::mouseMove(s.bar, QPoint(500, 22));
    // Ticking before the second move has arrived would pick the cell under 50, value 5. Position
    // 500 lies between the edges 436 and 545, the fifth cell, so the value becomes 9.
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.bar->LastX() == 500; }, 2000));
    EXPECT_TRUE(ControlUnit->Warning()) << "a sideways move restarted the dwell";
    ControlUnit->TimerTick(); // fires
    EXPECT_EQ(s.bar->Value(), 9);
    EXPECT_EQ(s.changes, 1);
}
