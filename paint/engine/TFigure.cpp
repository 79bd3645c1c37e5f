#include "TFigure.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

TFigure TFigure::Rectangle(QPoint a, QPoint b)
{
    TFigure f;
    f.FKind = fkRectangle;
    f.FPoints = {a, b};
    return f;
}

TFigure TFigure::Ellipse(QPoint a, QPoint b)
{
    TFigure f;
    f.FKind = fkEllipse;
    f.FPoints = {a, b};
    return f;
}

TFigure TFigure::Polygon(const QPoint *points, int count)
{
    TFigure f;
    f.FKind = fkPolygon;
    if (count > 0)
        f.FPoints.assign(points, points + count);
    return f;
}

TFigure TFigure::Polyline(const QPoint *points, int count)
{
    TFigure f;
    f.FKind = fkPolyline;
    if (count > 0)
        f.FPoints.assign(points, points + count);
    return f;
}

TFigure TFigure::Line(QPoint a, QPoint b)
{
    TFigure f;
    f.FKind = fkLine;
    f.FPoints = {a, b};
    return f;
}

QRect TFigure::Box() const
{
    if (FPoints.empty())
        return {};
    int l = FPoints[0].x(), r = l, t = FPoints[0].y(), b = t;
    for (const QPoint &p : FPoints) {
        l = std::min(l, p.x());
        r = std::max(r, p.x());
        t = std::min(t, p.y());
        b = std::max(b, p.y());
    }
    return QRect(QPoint(l, t), QPoint(r, b));
}

void TFigure::Draw(QPainter &painter) const
{
    if (FPoints.empty())
        return;
    const QRect box = Box();
    switch (FKind) {
    case fkNone:
        break;
    case fkRectangle:
        // x, y, width, height with a width of r - l: the outline runs through both corners.
        painter.drawRect(box.left(), box.top(), box.right() - box.left(), box.bottom() - box.top());
        break;
    case fkEllipse:
        painter.drawEllipse(box.left(), box.top(), box.right() - box.left(), box.bottom() - box.top());
        break;
    case fkPolygon:
        painter.drawPolygon(FPoints.data(), int(FPoints.size()), Qt::OddEvenFill);
        break;
    case fkPolyline:
        painter.drawPolyline(FPoints.data(), int(FPoints.size()));
        break;
    case fkLine:
        painter.drawLine(FPoints[0], FPoints[1]);
        break;
    }
}

namespace {

// Row intervals within `margin` of the segment a-b.
void SegmentSpans(QPointF a, QPointF b, double margin, const QRect &bounds, std::vector<TRowSpan> &spans)
{
    const double yLo = std::min(a.y(), b.y()), yHi = std::max(a.y(), b.y());
    const int rowFirst = std::max(bounds.top(), int(std::floor(yLo - margin)));
    const int rowLast = std::min(bounds.bottom(), int(std::ceil(yHi + margin)));
    const double dy = b.y() - a.y();
    for (int y = rowFirst; y <= rowLast; ++y) {
        double x0, x1;
        if (std::abs(dy) < 1e-9) {
            x0 = std::min(a.x(), b.x());
            x1 = std::max(a.x(), b.x());
        } else {
            // The part of the segment within the band [y - margin, y + margin].
            const double bandLo = std::max(yLo, y - margin), bandHi = std::min(yHi, y + margin);
            const double t0 = (bandLo - a.y()) / dy, t1 = (bandHi - a.y()) / dy;
            const double xa = a.x() + (b.x() - a.x()) * std::clamp(t0, 0.0, 1.0);
            const double xb = a.x() + (b.x() - a.x()) * std::clamp(t1, 0.0, 1.0);
            x0 = std::min(xa, xb);
            x1 = std::max(xa, xb);
        }
        const int from = std::max(bounds.left(), int(std::floor(x0 - margin)));
        const int to = std::min(bounds.right(), int(std::ceil(x1 + margin)));
        if (from <= to)
            spans.push_back({y, from, to});
    }
}

// Half the extent of an ellipse with half-axes a, b at height dy from its centre; -1 outside.
double EllipseHalfWidth(double a, double b, double dy)
{
    if (a <= 0 || b <= 0 || std::abs(dy) > b)
        return -1;
    return a * std::sqrt(std::max(0.0, 1.0 - (dy * dy) / (b * b)));
}

} // namespace

void TFigure::OutlineSpans(int penWidth, const QRect &bounds, std::vector<TRowSpan> &spans) const
{
    if (FPoints.empty() || bounds.isEmpty())
        return;
    // Rasterisation rounds by at most a pixel; caps and round joins reach half the pen width.
    const double margin = std::ceil(std::max(1, penWidth) / 2.0) + 2.0;
    const QRect box = Box();
    switch (FKind) {
    case fkNone:
        break;
    case fkRectangle: {
        const QPointF tl = box.topLeft(), tr = box.topRight(), bl = box.bottomLeft(), br = box.bottomRight();
        SegmentSpans(tl, tr, margin, bounds, spans);
        SegmentSpans(bl, br, margin, bounds, spans);
        SegmentSpans(tl, bl, margin, bounds, spans);
        SegmentSpans(tr, br, margin, bounds, spans);
        break;
    }
    case fkEllipse: {
        // The ring between an outer and an inner ellipse; the widening also absorbs the
        // curve approximation the painter uses, which grows with the radius.
        const double a = (box.right() - box.left()) / 2.0, b = (box.bottom() - box.top()) / 2.0;
        const double cx = box.left() + a, cy = box.top() + b;
        const double m = margin + std::max(a, b) / 500.0;
        const int rowFirst = std::max(bounds.top(), int(std::floor(cy - b - m)));
        const int rowLast = std::min(bounds.bottom(), int(std::ceil(cy + b + m)));
        for (int y = rowFirst; y <= rowLast; ++y) {
            // Widest extent of the outer ellipse and narrowest of the inner one over the
            // pixel row [y - 0.5, y + 0.5].
            const double d0 = std::abs(y - 0.5 - cy), d1 = std::abs(y + 0.5 - cy);
            const double nearest = (y - 0.5 <= cy && cy <= y + 0.5) ? 0.0 : std::min(d0, d1);
            const double outer = EllipseHalfWidth(a + m, b + m, nearest);
            const double inner = EllipseHalfWidth(a - m, b - m, std::max(d0, d1));
            if (outer < 0)
                continue;
            if (inner < 1.0) {
                const int from = std::max(bounds.left(), int(std::floor(cx - outer)));
                const int to = std::min(bounds.right(), int(std::ceil(cx + outer)));
                if (from <= to)
                    spans.push_back({y, from, to});
                continue;
            }
            const int lFrom = std::max(bounds.left(), int(std::floor(cx - outer)));
            const int lTo = std::min(bounds.right(), int(std::ceil(cx - inner)));
            const int rFrom = std::max(bounds.left(), int(std::floor(cx + inner)));
            const int rTo = std::min(bounds.right(), int(std::ceil(cx + outer)));
            if (lFrom <= lTo)
                spans.push_back({y, lFrom, lTo});
            if (rFrom <= rTo)
                spans.push_back({y, rFrom, rTo});
        }
        break;
    }
    case fkPolygon:
    case fkPolyline: {
        const size_t n = FPoints.size();
        if (n == 1)
            SegmentSpans(FPoints[0], FPoints[0], margin, bounds, spans);
        for (size_t i = 0; i + 1 < n; ++i)
            SegmentSpans(FPoints[i], FPoints[i + 1], margin, bounds, spans);
        if (FKind == fkPolygon && n > 2)
            SegmentSpans(FPoints[n - 1], FPoints[0], margin, bounds, spans);
        break;
    }
    case fkLine:
        SegmentSpans(FPoints[0], FPoints[1], margin, bounds, spans);
        break;
    }
}

void TFigure::AreaSpans(int penWidth, const QRect &bounds, std::vector<TRowSpan> &spans) const
{
    if (FPoints.empty())
        return;
    const int margin = (std::max(1, penWidth) + 1) / 2 + 2;
    const QRect area = Box().adjusted(-margin, -margin, margin, margin).intersected(bounds);
    for (int y = area.top(); y <= area.bottom() && !area.isEmpty(); ++y)
        spans.push_back({y, area.left(), area.right()});
}
