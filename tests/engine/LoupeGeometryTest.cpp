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
    g.Look(c.Look, true, 1, 0, c.Area);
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
        g.Look(anchor, true, 1, 0, kPad);
        const QRect source = g.Source();
        EXPECT_EQ(source.width() % 2, 1) << "the anchor lies in the middle pixel";
        EXPECT_EQ(source.center(), anchor);
        EXPECT_EQ(g.Rect().width(), source.width() * zoom);
        // Every shown pixel an aim may reach is chosen by a look at any part of its square,
        // corners included.
        int look = 1;
        const int k = g.AimReach() / zoom / 2;
        for (QPoint p : {anchor + QPoint(-k, -k), anchor + QPoint(k, k), anchor, anchor + QPoint(k, -k / 2)}) {
            const QPoint middle = g.Shows(p);
            for (QPoint d : {QPoint(0, 0), QPoint(-zoom / 2, -zoom / 2), QPoint(zoom - 1 - zoom / 2, zoom - 1 - zoom / 2)}) {
                // Each a look of its own: the point comes from the whole of one look.
                g.Look(middle + d, true, ++look, 500, kPad);
                ASSERT_TRUE(g.LookInside());
                EXPECT_EQ(g.Point(), p) << "look at " << (middle + d).x() << "," << (middle + d).y();
            }
        }
        // An eye that moves by 4 zoomed pixels of the loupe moves the point by 4 pixels.
        const QPoint from = g.Shows(anchor);
        g.Look(from + QPoint(4 * zoom, -2 * zoom), true, ++look, 900, kPad);
        EXPECT_EQ(g.Point(), anchor + QPoint(4, -2));
    }
}

TEST(LoupeGeometry, HoldsStillWhileTheLookIsInsideAndClosesForAFixationElsewhere)
{
    TLoupeGeometry g(4, 256, kGap);
    g.Look({300, 250}, true, 1, 0, kPad);
    const QRect placed = g.Rect();
    const QPoint target(305, 247);
    // The eye looks about the mark in the loupe: the loupe and its content stay, and the
    // point is always the pixel under the look, never one further on.
    qint64 t = 400;
    int id = 1;
    for (QPoint d : {QPoint(0, 0), QPoint(12, 0), QPoint(-10, 15), QPoint(3, -3)}) {
        const QPoint look = g.Shows(target) + d;
        const bool resting = d.x() % 2 == 0;
        g.Look(look, resting, ++id, t += 50, kPad);
        EXPECT_EQ(g.Rect(), placed);
        EXPECT_EQ(g.Anchor(), QPoint(300, 250));
        if (!resting) {
            // On its way the eye aims at nothing yet.
            EXPECT_FALSE(g.LookInside());
            continue;
        }
        const QPoint shown = g.Shows(g.Point());
        EXPECT_LE(std::abs(shown.x() - look.x()), 2);
        EXPECT_LE(std::abs(shown.y() - look.y()), 2);
    }
    // A saccade out of the loupe moves nothing, and chooses nothing, until the eye rests again.
    g.Look({100, 500}, false, 2, t += 20, kPad);
    EXPECT_EQ(g.Rect(), placed);
    EXPECT_FALSE(g.LookInside());
    EXPECT_EQ(g.Point(), QPoint(300, 250));
    // Resting elsewhere is another look: its own loupe comes with its own dwell. Its first
    // sample alone may be a pointer's way into the loupe, and closes nothing.
    g.Look({100, 500}, true, ++id, t += 20, kPad);
    EXPECT_TRUE(g.IsOpen());
    g.Look({101, 500}, true, id, t += TLoupeGeometry::FollowLagMs, kPad);
    EXPECT_FALSE(g.IsOpen());
}

TEST(LoupeGeometry, OnlyARestNearTheMarkOnceTheLoupeIsSeenIsAnAimIntoIt)
{
    // An aim at the magnified anchor lands within a fixation's radius of it, and only once the
    // eye could see the loupe; any other rest in it is a look at the picture the loupe covers:
    // it never gets the loupe's point (which lies beside the anchor, far from that look), and
    // the loupe goes once it stays.
    const int reach = TLoupeGeometry(4, 256, kGap).AimReach();
    const qint64 seen = TLoupeGeometry::SeeMs;
    const struct {
        const char *Name;
        QPoint FromMark;
        qint64 LandsAt; // after the loupe came up
        bool Aim;
    } cases[] = {
        {"on the mark", {0, 0}, seen, true},
        {"just within the reach", {reach - 2, 0}, seen + 100, true},
        {"a tracker's offset off", {-20, 25}, 800, true},
        {"just beyond the reach", {reach + 4, 0}, 800, false},
        {"far in the loupe", {90, 90}, 800, false},
        {"on the mark, landing before the eye could see it", {0, 0}, seen - 20, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TLoupeGeometry g(4, 256, kGap);
        g.Look({300, 250}, true, 1, 0, kPad);
        const QPoint look = g.Shows(g.Anchor()) + c.FromMark;
        ASSERT_TRUE(g.Rect().contains(look));
        g.Look(look, true, 2, c.LandsAt, kPad);
        EXPECT_EQ(g.LookInside(), c.Aim);
        if (!c.Aim) {
            EXPECT_EQ(g.Point(), QPoint(300, 250)) << "the loupe chose a point for a look at what it covers";
        }
        g.Look(look, true, 2, c.LandsAt + TLoupeGeometry::FollowLagMs, kPad);
        EXPECT_EQ(g.IsOpen(), c.Aim);
        EXPECT_EQ(g.ClosedUnderLook(), !c.Aim);
        EXPECT_EQ(g.LookInside(), c.Aim);
    }
}

TEST(LoupeGeometry, TheWayIntoTheLoupeNeitherClosesItNorCountsForThePoint)
{
    // A pointer jumping into the loupe after a rest: its first sample, far from the mark, may
    // be taken for a look of its own, the next ones are the move; then it rests on the mark.
    TLoupeGeometry g(4, 256, kGap);
    g.Look({300, 250}, true, 1, 0, kPad);
    const QPoint mark = g.Shows({302, 251});
    const QPoint entry = g.Rect().topLeft() + QPoint(3, 126);
    ASSERT_GT(std::abs(entry.x() - mark.x()), g.AimReach());
    g.Look(entry, true, 2, 400, kPad);
    g.Look(entry + QPoint(60, 0), false, 2, 417, kPad);
    EXPECT_TRUE(g.IsOpen());
    EXPECT_FALSE(g.LookInside());
    g.Look(mark, true, 3, 450, kPad);
    g.Look(mark, true, 3, 450 + TLoupeGeometry::FollowLagMs, kPad);
    ASSERT_TRUE(g.LookInside());
    EXPECT_EQ(g.Point(), QPoint(302, 251));
}

TEST(LoupeGeometry, ThePointInsideIsTheMeanOfTheWholeLookNotItsLatestJitter)
{
    TLoupeGeometry g(4, 256, kGap);
    g.Look({300, 250}, true, 1, 0, kPad);
    const QPoint aim = g.Shows({305, 247});
    // Jitter of ±6 loupe pixels around the aim: every single sample lies a pixel or more off.
    const QPoint jitter[] = {{6, 6}, {-6, -6}, {6, -6}, {-6, 6}};
    qint64 t = 400;
    for (int i = 0; i < 20; ++i) {
        g.Look(aim + jitter[i % 4], true, 2, t += 16, kPad);
        if (i % 4 == 3) {
            EXPECT_EQ(g.Point(), QPoint(305, 247)) << "after " << i + 1 << " samples";
        }
    }
}

TEST(LoupeGeometry, FollowsTheWanderingFixationBehindItSoThatASaccadeStartMovesNothing)
{
    // A fixation drifting right at 50 Hz: the loupe moves smoothly with it, behind it, and jumps to the other side only once, where the right no longer fits.
    TLoupeGeometry g(4, 256, kGap);
    qint64 t = 0;
    g.Look({10, 300}, true, 1, t, kPad);
    QRect before = g.Rect();
    TSide side = g.Side();
    int switches = 0;
    for (int x = 11; x < 800; ++x) {
        g.Look({x, 300}, true, 1, t += 20, kPad);
        ASSERT_TRUE(g.IsOpen());
        if (g.Side() != side) {
            ++switches;
            side = g.Side();
        } else if (x > 40) {
            EXPECT_GE(g.Rect().left() - before.left(), 0) << "at x " << x;
            EXPECT_LE(g.Rect().left() - before.left(), 2) << "at x " << x;
        }
        before = g.Rect();
    }
    EXPECT_EQ(switches, 1);
    EXPECT_EQ(side, TSide::Left);
    // The mean of 400 ms of the fixation up to 100 ms ago: 300 ms, 15 pixels behind.
    EXPECT_NEAR(g.Anchor().x(), 799 - int(TLoupeGeometry::FollowLagMs + TLoupeGeometry::AnchorSpanMs / 2) / 20, 1);

    // At rest, then the first sample of a saccade toward the loupe, still taken for the
    // fixation, then the landing inside: the point is the one the eye aimed at.
    TLoupeGeometry h(4, 256, kGap);
    for (t = 0; t <= 300; t += 16)
        h.Look({300, 250}, true, 1, t, kPad);
    const QPoint aimed = h.Shows({305, 252});
    h.Look({330, 250}, true, 1, t += 16, kPad);
    h.Look(aimed, true, 2, t += 32, kPad);
    ASSERT_TRUE(h.LookInside());
    EXPECT_EQ(h.Point(), QPoint(305, 252));
}

TEST(LoupeGeometry, AGapCloserThanWhatItMagnifiesIsWidened)
{
    // A gap of 0 would put the loupe's edge on the anchor, over the pixels it shows.
    TLoupeGeometry g(4, 256, 0);
    g.Look({400, 300}, true, 1, 0, kPad);
    ASSERT_TRUE(g.IsOpen());
    EXPECT_FALSE(g.Rect().intersects(g.Source()));
}

} // namespace
