#pragma once

#include <QPoint>
#include <QSize>
#include <optional>
#include <vector>

// Where a point the user placed goes when it lies near a point worth meeting: an eye cannot
// hit a pixel, so a point within Radius of one is put exactly on it.
//
// What is met, in this order: the first point of the figure being built (a polygon closes on
// it), the corners and ends of the figures drawn, and then whichever is nearer of the raster's
// nodes (while the raster is shown) and the picture's edges (each side on its own, so a
// picture's corner is met too). Within one kind the nearest point wins.
class TPointSnap {
public:
    // In picture pixels, which the pad shows 1:1 on the screen; 0 snaps nothing.
    int Radius = 0;
    std::optional<QPoint> FirstPoint;
    const std::vector<QPoint> *Vertices = nullptr;
    // The raster's distance while it is shown, else 0.
    int Raster = 0;
    // The picture; its edges are its outermost pixels. Empty: no edges.
    QSize Picture;

    QPoint Snapped(QPoint p) const;

private:
    bool Near(QPoint a, QPoint b) const;
    std::optional<QPoint> NearestVertex(QPoint p) const;
    std::optional<QPoint> RasterNode(QPoint p) const;
    std::optional<QPoint> OnEdge(QPoint p) const;
};
