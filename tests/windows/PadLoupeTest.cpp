// The loupe of the drawing pad with an eye tracker's pointer: when it opens, what a look into it
// places, and that nothing fires where the user did not look when it closes.
#include "LoupeRig.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

constexpr QPoint kTarget(400, 500);
constexpr QPoint kHome(700, 200);

// How far apart two points are in the direction they are furthest apart.
int Off(QPoint a, QPoint b)
{
    return std::max(std::abs(a.x() - b.x()), std::abs(a.y() - b.y()));
}

struct TOpenCase {
    const char *Name;
    TPaintTool Tool;
    int Zoom;
    bool Opens;
};

class PadLoupeOpens : public ::testing::TestWithParam<TOpenCase> {};

TEST_P(PadLoupeOpens, BesideTheLookWhileAPointIsCounted)
{
    const TOpenCase &c = GetParam();
    TLoupeRig rig(c.Zoom);
    rig.pad->PaintInfo.SetTool(c.Tool);
    rig.Rest(kHome, kTarget, 600, 60, 3, 5);
    ASSERT_EQ(rig.LoupeOpen(), c.Opens);
    if (!c.Opens)
        return;
    const QRect loupe(rig.pad->mapToGlobal(rig.pad->Loupe()->pos()), rig.pad->Loupe()->size());
    EXPECT_FALSE(loupe.adjusted(-60, -60, 60, 60).contains(kTarget)) << "the loupe lies on or near the look";
    EXPECT_TRUE(QRect(rig.pad->mapToGlobal(QPoint(0, 0)), rig.pad->size()).contains(loupe));
    EXPECT_EQ(rig.pad->Loupe()->Zoom(), c.Zoom);
    // What it shows is the picture under the look, and the crosshair lies where the point will.
    const QImage shown = const_cast<TPadLoupe *>(rig.pad->Loupe())->grab().toImage();
    const QPoint cross = rig.pad->Loupe()->Geometry().Shows(rig.pad->PointHere()) - rig.pad->Loupe()->pos();
    EXPECT_EQ(QColor(shown.pixel(cross.x() + 3 * c.Zoom, cross.y())), QColor(Qt::black)) << "no crosshair there";
    // The marked pixel shows what the pad shows there (a raster mark, when the point snaps to one).
    const QColor marked = rig.pad->ShownPart(QRect(rig.pad->PointHere(), QSize(1, 1))).pixelColor(0, 0);
    EXPECT_EQ(QColor(shown.pixel(cross)), marked) << "the crosshair hides the pixel it marks";
    EXPECT_TRUE(rig.placed.empty());
}

INSTANTIATE_TEST_SUITE_P(Tools, PadLoupeOpens,
                         ::testing::Values(TOpenCase{"Rectangle", ptRectangle, 4, true},
                                           TOpenCase{"PolygonAtEight", ptPolygon, 8, true},
                                           TOpenCase{"FloodFill", ptFloodFill, 4, true},
                                           TOpenCase{"WatchMode", ptWatch, 4, false},
                                           TOpenCase{"TurnedOff", ptRectangle, 0, false}),
                         [](const auto &info) { return std::string(info.param.Name); });

TEST(PadLoupe, ALookIntoItPlacesThePixelShownThereAndTheBandFollowsIt)
{
    TLoupeRig rig(4);
    rig.StartFigure();
    rig.Rest(kHome, kTarget, 1300, 60, 0, 1);
    ASSERT_EQ(rig.placed.size(), 1u) << "the first corner at the look";
    // The loupe stays away while the look that placed the corner goes on: the next point is
    // looked for elsewhere, and a loupe beside the look would lie where it may go.
    rig.Rest({}, kTarget, 600, 60, 0, 2);
    ASSERT_FALSE(rig.LoupeOpen());
    // The loupe comes back for the second corner, looked for a little away and back; the user
    // aims at a pixel 9 right, 6 below.
    rig.Rest(kTarget, kHome, 300, 60, 0, 5);
    rig.Rest(kHome, kTarget, 600, 60, 0, 2);
    ASSERT_TRUE(rig.LoupeOpen());
    const QPoint aim = kTarget + QPoint(9, 6);
    const QPoint in = rig.LoupeShows(aim);
    rig.Rest(kTarget, in, 400, 60, 2, 3);
    EXPECT_TRUE(rig.pad->Loupe()->LookInside());
    // The look's centre may lie a pixel or two of the loupe off the aim: a quarter of that.
    EXPECT_LE(Off(rig.pad->PointHere(), aim), 1);
    EXPECT_EQ(rig.pad->PaintInfo.Points[1], rig.pad->PointHere()) << "the rubber band does not end where the point will land";
    rig.Rest({}, in, 1200, 60, 2, 4);
    ASSERT_EQ(rig.placed.size(), 2u);
    EXPECT_LE(Off(rig.placed[1].at, aim), 1);
    EXPECT_FALSE(rig.LoupeOpen()) << "the loupe stays after the point was placed";
}

TEST(PadLoupe, TheSpotItUncoversWhenItClosesWaitsForAFreshLook)
{
    // A polyline: a second dwell in the same place would end it there. After a point placed
    // through the loupe, the loupe goes from under the look; the picture there was never
    // looked at, so nothing may be placed until the eye looks afresh.
    TLoupeRig rig(4);
    rig.pad->PaintInfo.SetTool(ptPolyline);
    rig.Rest(kHome, kTarget, 600, 60, 3, 1);
    ASSERT_TRUE(rig.LoupeOpen());
    const QPoint in = rig.LoupeShows(kTarget);
    rig.Rest(kTarget, in, 1300, 60, 3, 2);
    ASSERT_EQ(rig.placed.size(), 1u);
    EXPECT_LE(Off(rig.placed[0].at, kTarget), 1);
    rig.Rest({}, in, 3000, 60, 3, 3);
    EXPECT_EQ(rig.placed.size(), 1u) << "a point went where the loupe had been";
    EXPECT_EQ(rig.pad->PaintInfo.Count, 1);
    // A look elsewhere and back counts again.
    rig.Rest(in, kHome, 1300, 60, 3, 4);
    EXPECT_EQ(rig.placed.size(), 2u);
}

TEST(PadLoupe, ClosesWhenTheLookLeavesThePadAndFiresNothingThere)
{
    TLoupeRig rig(4);
    rig.StartFigure();
    rig.Rest(kHome, kTarget, 600, 60, 3, 1);
    ASSERT_TRUE(rig.LoupeOpen());
    rig.Rest(kTarget, TLoupeRig::ButtonArea.center(), 300, 60, 3, 2);
    // The pad learns it on its own timer: no move reaches it any more.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !rig.LoupeOpen(); }, 2000));
    EXPECT_TRUE(rig.placed.empty());
}

TEST(PadLoupe, ASaccadeAcrossThePadLeavesItWhereItIsUntilTheEyeRests)
{
    TLoupeRig rig(4);
    rig.StartFigure();
    rig.Rest(kHome, kTarget, 600, 60, 0, 1);
    ASSERT_TRUE(rig.LoupeOpen());
    const QRect before = rig.pad->Loupe()->geometry();
    // Halfway through a saccade to the far side the loupe has not moved...
    TGazeTrace trace(120, 0, 2);
    trace.Fixate(kTarget, 10).Saccade(QPoint(900, 150));
    const auto &samples = trace.Samples();
    const std::vector<TGazeSample> half(samples.begin(), samples.begin() + long(samples.size() / 2));
    rig.player.Play(half, rig.player.Now() + 1);
    EXPECT_EQ(rig.pad->Loupe()->geometry(), before);
    EXPECT_FALSE(rig.pad->Loupe()->LookInside());
    // ...and it stands beside the eye where it comes to rest.
    rig.Rest({}, QPoint(900, 150), 400, 120, 0, 3);
    ASSERT_TRUE(rig.LoupeOpen());
    EXPECT_EQ(rig.pad->Loupe()->Geometry().Anchor(), QPoint(900, 150));
    EXPECT_TRUE(rig.placed.empty());
}

} // namespace
