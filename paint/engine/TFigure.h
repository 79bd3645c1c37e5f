#pragma once

#include <QPoint>
#include <QRect>
#include <QRegion>
#include <vector>

class QPainter;

// One row interval of picture pixels, both ends included.
struct TRowSpan {
    int Y;
    int X0;
    int X1;
};

// The geometry of one figure as both the final drawing and the inverting preview draw it, so
// that a preview shows the same pixels the figure will get.
class TFigure {
public:
    enum TKind { fkNone, fkRectangle, fkEllipse, fkPolygon, fkPolyline, fkLine };

    TFigure() = default;
    // Corners in any order; both corner columns and rows belong to the figure.
    static TFigure Rectangle(QPoint a, QPoint b);
    // The ellipse inscribed in the box spanned by two corners, both included.
    static TFigure Ellipse(QPoint a, QPoint b);
    static TFigure Polygon(const QPoint *points, int count);
    static TFigure Polyline(const QPoint *points, int count);
    static TFigure Line(QPoint a, QPoint b);

    TKind Kind() const { return FKind; }
    bool IsClosed() const { return FKind == fkRectangle || FKind == fkEllipse || FKind == fkPolygon; }
    // Normalised box of the corners (rectangle and ellipse) or of the points.
    QRect Box() const;

    // Draws the figure in one call with the painter's pen, and for closed figures its brush.
    void Draw(QPainter &painter) const;

    // Appends row intervals that together cover every pixel an outline of the given pen width
    // can touch, clipped to bounds. Intervals may overlap.
    void OutlineSpans(int penWidth, const QRect &bounds, std::vector<TRowSpan> &spans) const;
    // The same for the inside and outline of a closed figure.
    void AreaSpans(int penWidth, const QRect &bounds, std::vector<TRowSpan> &spans) const;

    // A few rectangles that together cover every pixel an outline of the given pen width can
    // touch, clipped to bounds: the outline spans gathered into blocks of rows, so that a large
    // outline yields thin strips along its edges rather than its whole box.
    QRegion OutlineRegion(int penWidth, const QRect &bounds) const;
    // The box of every pixel the figure can touch when drawn with the given pen width.
    QRect Reach(int penWidth) const;

private:
    TFigure(TKind kind, std::vector<QPoint> points);

    TKind FKind = fkNone;
    std::vector<QPoint> FPoints; // corners for box figures, vertices otherwise
};
