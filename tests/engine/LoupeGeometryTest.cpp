// The loupe's geometry: where it stands beside the look, and which pixel a look inside it
// chooses.
#include "TLoupeGeometry.h"

#include <QRect>
#include <gtest/gtest.h>
#include <cstdlib>

namespace {

using TSide = TLoupeGeometry::TSide;

constexpr QRect kPad(0, 0, 800, 600);
constexpr int kGap = 80;

// The smallest distance in either direction from `p` to the rectangle (0 inside).
int Distance(QRect r, QPoint p)
{
    const int dx = std::max({r.left() - p.x(), p.x() - r.right(), 0});
    const int dy = std::max({r.top() - p.y(), p.y() - r.bottom(), 0});
    return std::max(dx, dy);
}

struct TPlaceCase {
    const char *Name;
    QRect Area;
    QPoint Look;
    bool Opens;
    TSide Side;
};

class LoupePlace : public ::testing::TestWithParam<TPlaceCase> {};

TEST_P(LoupePlace, StandsBesideTheLookWithinTheAreaAndNeverOverWhatItShows)
{
    const TPlaceCase &c = GetParam();
    TLoupeGeometry g(4, 256, kGap);
    g.Look(c.Look, true, c.Area);
    ASSERT_EQ(g.IsOpen(), c.Opens);
    if (!c.Opens)
        return;
    EXPECT_EQ(g.Side(), c.Side);
    EXPECT_TRUE(c.Area.contains(g.Rect())) << "the loupe leaves the area the user sees";
    EXPECT_GE(Distance(g.Rect(), c.Look), kGap) << "the look's jitter would fall into the loupe";
    EXPECT_FALSE(g.Rect().intersects(g.Source())) << "the loupe covers what it magnifies";
    EXPECT_FALSE(g.LookInside());
    EXPECT_EQ(g.Point(), c.Look) << "outside the loupe the point is where the look rests";
}

INSTANTIATE_TEST_SUITE_P(
    Looks, LoupePlace,
    ::testing::Values(TPlaceCase{"Middle", kPad, {400, 300}, true, TSide::Right},
                      TPlaceCase{"NearTheRightEdge", kPad, {700, 300}, true, TSide::Left},
                      TPlaceCase{"TopLeftCorner", kPad, {0, 0}, true, TSide::Right},
                      TPlaceCase{"BottomRightCorner", kPad, {799, 599}, true, TSide::Left},
                      // Too narrow for either side, tall enough below or above.
                      TPlaceCase{"NarrowColumnTop", {0, 0, 300, 900}, {150, 100}, true, TSide::Below},
                      TPlaceCase{"NarrowColumnBottom", {0, 0, 300, 900}, {150, 800}, true, TSide::Above},
                      // A visible part that does not start at the pad's corner (a scrolled pad).
                      TPlaceCase{"ScrolledArea", {2000, 1000, 800, 600}, {2750, 1590}, true, TSide::Left},
                      // Nowhere to stand beside the look: no loupe rather than one over it.
                      TPlaceCase{"NoRoomBeside", {0, 0, 300, 300}, {150, 150}, false, TSide::Right},
                      TPlaceCase{"SmallerThanTheLoupe", {0, 0, 200, 200}, {10, 10}, false, TSide::Right}),
    [](const auto &info) { return std::string(info.param.Name); });

TEST(LoupeGeometry, ALookInsideChoosesThePixelShownUnderItAtOneZoomthOfTheEyesMovement)
{
    for (int zoom : {2, 4, 8}) {
        SCOPED_TRACE(zoom);
        TLoupeGeometry g(zoom, 256, kGap);
        const QPoint anchor(300, 250);
        g.Look(anchor, true, kPad);
        const QRect source = g.Source();
        EXPECT_EQ(source.width() % 2, 1) << "the anchor lies in the middle pixel";
        EXPECT_EQ(source.center(), anchor);
        EXPECT_EQ(g.Rect().width(), source.width() * zoom);
        // Every shown pixel is chosen by a look at any part of its square, corners included.
        for (QPoint p : {source.topLeft(), source.bottomRight(), anchor, anchor + QPoint(5, -7)}) {
            const QPoint middle = g.Shows(p);
            for (QPoint d : {QPoint(0, 0), QPoint(-zoom / 2, -zoom / 2), QPoint(zoom - 1 - zoom / 2, zoom - 1 - zoom / 2)}) {
                g.Look(middle + d, true, kPad);
                ASSERT_TRUE(g.LookInside());
                EXPECT_EQ(g.Point(), p) << "look at " << (middle + d).x() << "," << (middle + d).y();
            }
        }
        // An eye that moves by 10 pixels of the loupe moves the point by 10 / zoom.
        const QPoint from = g.Shows(anchor);
        g.Look(from + QPoint(10 * zoom, -3 * zoom), true, kPad);
        EXPECT_EQ(g.Point(), anchor + QPoint(10, -3));
    }
}

TEST(LoupeGeometry, HoldsStillWhileTheLookIsInsideAndFollowsOnlyALookThatRestsOutside)
{
    TLoupeGeometry g(4, 256, kGap);
    g.Look({300, 250}, true, kPad);
    const QRect placed = g.Rect();
    const QPoint target(310, 245);
    // The eye wanders over the loupe, resting and moving: the loupe and its content stay, and
    // the point is always the pixel under the look, never one further on.
    for (QPoint d : {QPoint(0, 0), QPoint(30, 0), QPoint(-20, 40), QPoint(3, -3)}) {
        g.Look(g.Shows(target) + d, d.x() % 2 == 0, kPad);
        EXPECT_EQ(g.Rect(), placed);
        EXPECT_EQ(g.Anchor(), QPoint(300, 250));
        const QPoint look = g.Shows(target) + d;
        const QPoint shown = g.Shows(g.Point());
        EXPECT_LE(std::abs(shown.x() - look.x()), 2);
        EXPECT_LE(std::abs(shown.y() - look.y()), 2);
    }
    // A saccade out of the loupe moves nothing until the eye rests again.
    g.Look({100, 500}, false, kPad);
    EXPECT_EQ(g.Rect(), placed);
    EXPECT_FALSE(g.LookInside());
    EXPECT_EQ(g.Point(), QPoint(300, 250));
    // Resting elsewhere: the loupe stands beside the new look.
    g.Look({100, 500}, true, kPad);
    EXPECT_EQ(g.Anchor(), QPoint(100, 500));
    EXPECT_GE(Distance(g.Rect(), {100, 500}), kGap);
}

TEST(LoupeGeometry, SlidesAlongWithAWanderingLookAndChangesSidesOnceWhenItMustNot)
{
    // A look drifting right across the whole pad: the loupe moves with it, pixel for pixel,
    // and jumps to the other side only once, where the right no longer fits.
    TLoupeGeometry g(4, 256, kGap);
    g.Look({10, 300}, true, kPad);
    QRect before = g.Rect();
    TSide side = g.Side();
    int switches = 0;
    for (int x = 11; x < 800; ++x) {
        g.Look({x, 300}, true, kPad);
        ASSERT_TRUE(g.IsOpen());
        if (g.Side() != side) {
            ++switches;
            side = g.Side();
        } else {
            EXPECT_EQ(g.Rect().left() - before.left(), 1) << "at x " << x;
        }
        before = g.Rect();
    }
    EXPECT_EQ(switches, 1);
    EXPECT_EQ(side, TSide::Left);
}

TEST(LoupeGeometry, AGapCloserThanWhatItMagnifiesIsWidened)
{
    // A gap of 0 would put the loupe's edge on the anchor, over the pixels it shows.
    TLoupeGeometry g(4, 256, 0);
    g.Look({400, 300}, true, kPad);
    ASSERT_TRUE(g.IsOpen());
    EXPECT_FALSE(g.Rect().intersects(g.Source()));
}

} // namespace
