#include "TNotXorPainter.h"

#include <QPainter>
#include <algorithm>
#include <cstdint>

namespace {

// The value to XOR an RGB32 pixel with so that it becomes NOT (pixel XOR colour); the alpha
// byte stays opaque.
std::uint32_t NotXorValue(TColor color)
{
    return ~ColorToRgb(color) & 0x00FFFFFFu;
}

// Mask values of outline and inside pixels (premultiplied, opaque).
constexpr QRgb PenMark = 0xFFFFFFFFu;
constexpr QRgb BrushMark = 0xFF0000FFu;

QPen MaskPen(int width)
{
    return QPen(QColor::fromRgb(PenMark), std::max(1, width), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

} // namespace

void TNotXorPainter::Draw(QImage &picture, const TFigure &figure, const TPen &pen, const TBrush &brush)
{
    if (picture.isNull() || figure.Kind() == TFigure::fkNone)
        return;
    if (FMask.size() != picture.size()) {
        FMask = QImage(picture.size(), QImage::Format_ARGB32_Premultiplied);
        FMask.fill(0u);
    }
    const QRect bounds = picture.rect();

    // A white brush leaves every pixel as it is (NOT (p XOR white) = p): its pass is skipped.
    // Otherwise the inside is marked first and the outline over it, so that every pixel gets
    // either the pen's or the brush's change, never both.
    const std::uint32_t brushXor = NotXorValue(brush.Color);
    const bool fill = figure.IsClosed() && brush.Style == bsSolid && brushXor != 0;
    {
        QPainter p(&FMask);
        p.setRenderHint(QPainter::Antialiasing, false);
        if (fill) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgb(BrushMark));
            figure.Draw(p);
        }
        p.setPen(MaskPen(pen.Width));
        p.setBrush(Qt::NoBrush);
        figure.Draw(p);
    }
    FSpans.clear();
    if (fill)
        figure.AreaSpans(pen.Width, bounds, FSpans);
    else
        figure.OutlineSpans(pen.Width, bounds, FSpans);
    ApplyMask(picture, NotXorValue(pen.Color), brushXor);
}

void TNotXorPainter::ApplyMask(QImage &picture, std::uint32_t penXor, std::uint32_t brushXor)
{
    // Each mark is cleared as it is applied, so a pixel that overlapping intervals visit again
    // is left alone: the intervals need neither sorting nor merging.
    const qsizetype picStride = picture.bytesPerLine() / 4;
    const qsizetype maskStride = FMask.bytesPerLine() / 4;
    auto *pic = reinterpret_cast<std::uint32_t *>(picture.bits());
    auto *mask = reinterpret_cast<std::uint32_t *>(FMask.bits());
    for (const TRowSpan &span : FSpans) {
        std::uint32_t *m = mask + span.Y * maskStride;
        std::uint32_t *d = pic + span.Y * picStride;
        for (int x = span.X0; x <= span.X1; ++x) {
            if (m[x]) {
                d[x] ^= m[x] == PenMark ? penXor : brushXor;
                m[x] = 0;
            }
        }
    }
}

bool TNotXorPainter::MaskIsClear() const
{
    for (int y = 0; y < FMask.height(); ++y) {
        const auto *m = reinterpret_cast<const std::uint32_t *>(FMask.constScanLine(y));
        if (std::any_of(m, m + FMask.width(), [](std::uint32_t v) { return v != 0; }))
            return false;
    }
    return true;
}
