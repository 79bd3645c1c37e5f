#include "TNotXorPainter.h"

#include <QPainter>
#include <algorithm>

namespace {

// The value to XOR an RGB32 pixel with so that it becomes NOT (pixel XOR colour); the alpha
// byte stays opaque.
std::uint32_t NotXorValue(TColor color)
{
    return ~ColorToRgb(color) & 0x00FFFFFFu;
}

QPen MaskPen(int width)
{
    QPen pen(QColor(Qt::white), std::max(1, width), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    return pen;
}

} // namespace

void TNotXorPainter::Draw(QImage &picture, const TFigure &figure, const TPen &pen, const TBrush &brush)
{
    if (picture.isNull() || figure.Kind() == TFigure::fkNone)
        return;
    if (FMask.size() != picture.size()) {
        FMask = QImage(picture.size(), QImage::Format_RGB32);
        FMask.fill(0u);
    }
    const QRect bounds = picture.rect();

    // A white brush leaves every pixel as it is (NOT (p XOR white) = p): skip its pass.
    const std::uint32_t brushXor = NotXorValue(brush.Color);
    if (figure.IsClosed() && brush.Style == bsSolid && brushXor != 0) {
        {
            QPainter p(&FMask);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(Qt::white));
            figure.Draw(p);
        }
        FSpans.clear();
        figure.AreaSpans(pen.Width, bounds, FSpans);
        ApplyMask(picture, brushXor);
    }

    const std::uint32_t penXor = NotXorValue(pen.Color);
    {
        QPainter p(&FMask);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(MaskPen(pen.Width));
        p.setBrush(Qt::NoBrush);
        figure.Draw(p);
    }
    FSpans.clear();
    figure.OutlineSpans(pen.Width, bounds, FSpans);
    ApplyMask(picture, penXor);
}

void TNotXorPainter::ApplyMask(QImage &picture, std::uint32_t xorValue)
{
    std::sort(FSpans.begin(), FSpans.end(), [](const TRowSpan &a, const TRowSpan &b) {
        return a.Y != b.Y ? a.Y < b.Y : a.X0 < b.X0;
    });
    const qsizetype picStride = picture.bytesPerLine() / 4;
    const qsizetype maskStride = FMask.bytesPerLine() / 4;
    auto *pic = reinterpret_cast<std::uint32_t *>(picture.bits());
    auto *mask = reinterpret_cast<std::uint32_t *>(FMask.bits());

    size_t i = 0;
    while (i < FSpans.size()) {
        // Merge the overlapping intervals of one row so that no pixel is visited twice.
        const int y = FSpans[i].Y;
        int x0 = FSpans[i].X0, x1 = FSpans[i].X1;
        ++i;
        while (i < FSpans.size() && FSpans[i].Y == y && FSpans[i].X0 <= x1 + 1) {
            x1 = std::max(x1, FSpans[i].X1);
            ++i;
        }
        std::uint32_t *m = mask + y * maskStride;
        std::uint32_t *d = pic + y * picStride;
        for (int x = x0; x <= x1; ++x) {
            if (m[x]) {
                d[x] ^= xorValue;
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
