// Where placed points snap: the first point of the figure, the figures drawn, the raster and
// the picture's edges, each within the radius only.
#include "TFigureVertices.h"
#include "TPointSnap.h"

#include <gtest/gtest.h>

namespace {

struct SnapCase {
    const char *what;
    QPoint in;
    QPoint out;
};

TEST(PointSnap, MeetsTheNearestPointWorthMeetingWithinTheRadius)
{
    const std::vector<QPoint> vertices{{200, 200}, {206, 203}, {400, 50}};
    TPointSnap snap;
    snap.Radius = 8;
    snap.FirstPoint = QPoint(100, 100);
    snap.Vertices = &vertices;
    snap.Raster = 15;
    snap.Picture = QSize(800, 600);
    const SnapCase cases[] = {
        {"on the first point", {104, 105}, {100, 100}},
        {"just beyond the radius of the first point goes to the raster", {106, 106}, {105, 105}},
        {"the first point before a nearer raster node", {107, 100}, {100, 100}},
        {"the nearer of two vertices", {204, 202}, {206, 203}},
        {"a vertex before a nearer raster node", {397, 46}, {400, 50}},
        {"a raster node", {33, 47}, {30, 45}},
        {"between raster nodes, out of every radius", {307, 308}, {307, 308}},
        {"the left edge", {3, 307}, {0, 307}},
        {"the bottom right corner", {793, 594}, {799, 599}},
        {"the right edge before a farther raster node", {798, 307}, {799, 307}},
        {"a raster node before a farther edge", {5, 2}, {0, 0}},
    };
    for (const SnapCase &c : cases)
        EXPECT_EQ(snap.Snapped(c.in), c.out) << c.what;
}

TEST(PointSnap, NothingToMeetOrNoRadiusLeavesThePoint)
{
    const std::vector<QPoint> vertices{{200, 200}};
    TPointSnap snap;
    snap.Vertices = &vertices;
    snap.Raster = 15;
    snap.Picture = QSize(800, 600);
    EXPECT_EQ(snap.Snapped(QPoint(201, 201)), QPoint(201, 201)) << "radius 0 snaps nothing";
    snap.Radius = 8;
    snap.Raster = 0;
    snap.Picture = QSize();
    EXPECT_EQ(snap.Snapped(QPoint(31, 46)), QPoint(31, 46)) << "no raster shown, no edges";
    // A raster node beyond the picture shows no mark and is not met.
    snap.Raster = 15;
    snap.Picture = QSize(806, 600);
    EXPECT_EQ(snap.Snapped(QPoint(805, 301)), QPoint(805, 301));
}

TEST(FigureVertices, ThePointsOfEachFigure)
{
    TPaintInfo info;
    auto of = [&info](TPaintTool tool, std::initializer_list<QPoint> points) {
        info.SetTool(tool);
        int i = 0;
        for (QPoint p : points)
            info.Points[i++] = p;
        info.Count = i;
        std::vector<QPoint> v = TFigureVertices::Of(info);
        std::sort(v.begin(), v.end(), [](QPoint a, QPoint b) { return std::make_pair(a.x(), a.y()) < std::make_pair(b.x(), b.y()); });
        return v;
    };
    EXPECT_EQ(of(ptRectangle, {{10, 20}, {50, 60}}), (std::vector<QPoint>{{10, 20}, {10, 60}, {50, 20}, {50, 60}}));
    EXPECT_EQ(of(ptLine, {{10, 20}, {50, 60}}), (std::vector<QPoint>{{10, 20}, {50, 60}}));
    EXPECT_EQ(of(ptCircle, {{100, 100}, {103, 104}}),
              (std::vector<QPoint>{{95, 100}, {100, 95}, {100, 100}, {100, 105}, {105, 100}}));
    EXPECT_EQ(of(ptPolygon, {{1, 1}, {9, 1}, {5, 7}}), (std::vector<QPoint>{{1, 1}, {5, 7}, {9, 1}}));
    EXPECT_TRUE(of(ptFloodFill, {{1, 1}}).empty());
    EXPECT_TRUE(of(ptText, {{1, 1}}).empty());
}

TEST(FigureVertices, FollowTheHistorysStates)
{
    TFigureVertices v;
    v.Record(1, 2, {{10, 10}});
    v.Record(2, 3, {{20, 20}});
    EXPECT_EQ(v.At(3), (std::vector<QPoint>{{20, 20}, {10, 10}}));
    // Undone to 2: the second figure is gone; a new figure from 2 replaces it for good.
    EXPECT_EQ(v.At(2), (std::vector<QPoint>{{10, 10}}));
    v.Record(2, 4, {{30, 30}});
    EXPECT_EQ(v.At(4), (std::vector<QPoint>{{30, 30}, {10, 10}}));
    // A state the pad did not record (an opened picture) knows no figures.
    EXPECT_TRUE(v.At(99).empty());
    // A figure that made no step is not kept.
    v.Record(4, 4, {{40, 40}});
    EXPECT_EQ(v.At(4), (std::vector<QPoint>{{30, 30}, {10, 10}}));
}

} // namespace
