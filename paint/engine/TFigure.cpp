#include "TFigure.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

TFigure::TFigure(TKind kind, std::vector<QPoint> points) : FKind(kind), FPoints(std::move(points)) {}

TFigure TFigure::Rectangle(QPoint a, QPoint b)
{
    return TFigure(fkRectangle, {a, b});
}

TFigure TFigure::Ellipse(QPoint a, QPoint b)
{
    return TFigure(fkEllipse, {a, b});
}

// The points are copied, so the caller's array may change afterwards. A count of zero or less
// leaves the figure without points, which the drawing and coverage methods treat as nothing to do.
TFigure TFigure::Polygon(const QPoint *points, int count)
{
    return TFigure(fkPolygon, count > 0 ? std::vector<QPoint>(points, points + count) : std::vector<QPoint>());
}

TFigure TFigure::Polyline(const QPoint *points, int count)
{
    return TFigure(fkPolyline, count > 0 ? std::vector<QPoint>(points, points + count) : std::vector<QPoint>());
}

// Lines are built only here, with two points, so Draw and OutlineSpans can index both without a
// check.
TFigure TFigure::Line(QPoint a, QPoint b)
{
    return TFigure(fkLine, {a, b});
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
    // QRect built from two points includes both: corners (10, 5) and (4, 9) give left 4, right 10
    // and a width() of 7, one more than right minus left.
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
    case fkEllipse: {
        // As a path: the painter's aliased ellipse shortcut overshoots at the ends of flat
        // ellipses of odd size by up to a few dozen pixels.
        QPainterPath path;
        path.addEllipse(QRectF(box.left(), box.top(), box.right() - box.left(), box.bottom() - box.top()));
        painter.drawPath(path);
        break;
    }
    case fkPolygon:
        // Where a polygon crosses itself, odd-even filling leaves doubly enclosed parts unfilled.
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
    if (a.x() == b.x()) {
        // Upright (a rectangle's sides): the same interval in every row.
        const int from = std::max(bounds.left(), int(std::floor(a.x() - margin)));
        const int to = std::min(bounds.right(), int(std::ceil(a.x() + margin)));
        for (int y = rowFirst; y <= rowLast && from <= to; ++y)
            spans.push_back({y, from, to});
        return;
    }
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
        // A polygon close to the ellipse, its chords at most half a pixel off the curve; the
        // painter's own curve approximation strays by up to about a thousandth of the radius.
        const double a = (box.right() - box.left()) / 2.0, b = (box.bottom() - box.top()) / 2.0;
        const double cx = box.left() + a, cy = box.top() + b;
        // At least 1, so that the acos argument below stays between 0.5 and 1 even for an ellipse
        // shrunk to a point.
        const double radius = std::max({a, b, 1.0});
        // A chord over angle s lies radius * (1 - cos(s / 2)) off the arc at its middle; setting
        // that to 0.5 gives this step. Radius 100 gives about 0.2 radians, hence 32 chords.
        const double step = 2 * std::acos(1 - 0.5 / radius);
        const int n = std::clamp(int(std::ceil(2 * std::numbers::pi / step)), 16, 1 << 16);
        const double m = margin + 0.5 + radius / 1000.0;
        QPointF previous(cx + a, cy);
        for (int i = 1; i <= n; ++i) {
            const double t = 2 * std::numbers::pi * i / n;
            const QPointF next(cx + a * std::cos(t), cy + b * std::sin(t));
            SegmentSpans(previous, next, m, bounds, spans);
            previous = next;
        }
        break;
    }
    case fkPolygon:
    case fkPolyline: {
        const size_t n = FPoints.size();
        // A lone point has no segment for the loop below, so a zero-length one covers the square
        // around it.
        if (n == 1)
            SegmentSpans(FPoints[0], FPoints[0], margin, bounds, spans);
        for (size_t i = 0; i + 1 < n; ++i)
            SegmentSpans(FPoints[i], FPoints[i + 1], margin, bounds, spans);
        // The closing edge. With two points it would only retrace the edge already added.
        if (FKind == fkPolygon && n > 2)
            SegmentSpans(FPoints[n - 1], FPoints[0], margin, bounds, spans);
        break;
    }
    case fkLine:
        SegmentSpans(FPoints[0], FPoints[1], margin, bounds, spans);
        break;
    }
}

// Covers the full widened box in each row, not the figure's shape, so an ellipse also gets its box
// corners.
void TFigure::AreaSpans(int penWidth, const QRect &bounds, std::vector<TRowSpan> &spans) const
{
    if (FPoints.empty())
        return;
    const int margin = (std::max(1, penWidth) + 1) / 2 + 2;
    const QRect area = Box().adjusted(-margin, -margin, margin, margin).intersected(bounds);
    for (int y = area.top(); y <= area.bottom() && !area.isEmpty(); ++y)
        spans.push_back({y, area.left(), area.right()});
}

// Not clipped: near the picture's edge the box can have negative coordinates.
QRect TFigure::Reach(int penWidth) const
{
    if (FPoints.empty())
        return {};
    const int margin = (std::max(1, penWidth) + 1) / 2 + 2;
    return Box().adjusted(-margin, -margin, margin, margin);
}

QRegion TFigure::OutlineRegion(int penWidth, const QRect &bounds) const
{
    if (FKind == fkRectangle && !FPoints.empty()) {
        // The four bands OutlineSpans gives a rectangle, as four strips.
        const int m = int(std::ceil(std::max(1, penWidth) / 2.0)) + 2;
        const QRect box = Box();
        QRegion region;
        region += QRect(QPoint(box.left() - m, box.top() - m), QPoint(box.right() + m, box.top() + m)) & bounds;
        region += QRect(QPoint(box.left() - m, box.top() - m), QPoint(box.left() + m, box.bottom() + m)) & bounds;
        region += QRect(QPoint(box.right() - m, box.top() - m), QPoint(box.right() + m, box.bottom() + m)) & bounds;
        region += QRect(QPoint(box.left() - m, box.bottom() - m), QPoint(box.right() + m, box.bottom() + m)) & bounds;
        return region;
    }
    std::vector<TRowSpan> spans;
    OutlineSpans(penWidth, bounds, spans);
    // Nothing to cover, or all of it outside bounds; front() and back() below need at least one
    // span.
    if (spans.empty())
        return {};
    // Spans arrive segment by segment, so their rows are mixed. The block loop below relies on
    // rising rows, as do first and last.
    std::sort(spans.begin(), spans.end(), [](const TRowSpan &a, const TRowSpan &b) {
        return a.Y != b.Y ? a.Y < b.Y : a.X0 < b.X0;
    });
    // About sixteen blocks over the figure's height; intervals of a block closer than a block
    // apart are joined. Few rectangles keep the repaint cheap, thin ones keep it small.
    const int first = spans.front().Y, last = spans.back().Y;
    // An outline 800 rows high gets blocks of 50 rows; one of 60 rows gets the minimum of 8.
    const int block = std::clamp((last - first + 1) / 16, 8, 128);
    const int gap = block;
    QRegion region;
    std::vector<std::pair<int, int>> intervals;
    size_t i = 0;
    while (i < spans.size()) {
        // Blocks are counted from the first row: with first 10 and block 50, row 75 belongs to the
        // block from 60 up to, but not including, 110.
        const int blockTop = first + (spans[i].Y - first) / block * block;
        const int blockEnd = blockTop + block;
        int top = spans[i].Y, bottom = top;
        intervals.clear();
        // Takes at least the current span, so the outer loop advances and intervals is not empty
        // afterwards.
        for (; i < spans.size() && spans[i].Y < blockEnd; ++i) {
            bottom = spans[i].Y;
            intervals.emplace_back(spans[i].X0, spans[i].X1);
        }
        // Rows no longer matter within a block; joining needs the intervals by rising left end.
        std::sort(intervals.begin(), intervals.end());
        int x0 = intervals.front().first, x1 = intervals.front().second;
        // Runs one step past the last interval so that the final rectangle is added too. With gap
        // 8, intervals 10-20, 25-40 and 90-95 become 10-40 and 90-95.
        for (size_t k = 1; k <= intervals.size(); ++k) {
            if (k < intervals.size() && intervals[k].first <= x1 + gap) {
                // The maximum matters because an interval may end inside the one before it.
                x1 = std::max(x1, intervals[k].second);
                continue;
            }
            // Appended in order: left to right within a block, blocks top to bottom.
            region += QRect(QPoint(x0, top), QPoint(x1, bottom));
            if (k < intervals.size()) {
                x0 = intervals[k].first;
                x1 = intervals[k].second;
            }
        }
    }
    return region;
}
