#include "TPadLoupe.h"

#include <QPaintEvent>
#include <QPainter>

namespace {

// Beyond the pad's edge the loupe shows a grey that no picture pixel is taken for.
const QColor Outside(128, 128, 128);

} // namespace

TPadLoupe::TPadLoupe(QWidget *pad, TShownPart shownPart, std::function<QPoint()> pointHere, int zoom, int gap)
    : QWidget(pad), FShownPart(std::move(shownPart)), FPointHere(std::move(pointHere)), FGeometry(zoom, WantedSide, gap)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void TPadLoupe::Follow(QPoint look, bool resting, int lookId, qint64 now, QRect area)
{
    FGeometry.Look(look, resting, lookId, now, area);
    if (!FGeometry.IsOpen()) {
        hide();
        return;
    }
    if (geometry() != FGeometry.Rect())
        setGeometry(FGeometry.Rect());
    if (isHidden()) {
        show();
        raise();
    }
    update();
}

void TPadLoupe::Close()
{
    FGeometry.Close();
    hide();
}

void TPadLoupe::Refresh()
{
    if (IsOpen())
        update();
}

void TPadLoupe::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int zoom = FGeometry.Zoom();
    const QRect source = FGeometry.Source();
    const QRect shown = source & parentWidget()->rect();
    if (shown != source)
        p.fillRect(rect(), Outside);
    if (!shown.isEmpty()) {
        // Nearest pixels, no smoothing: every picture pixel is a square the user can aim at.
        const QRect target((shown.topLeft() - source.topLeft()) * zoom, shown.size() * zoom);
        p.drawImage(target, FShownPart(shown));
    }
    DrawCrosshair(p, FGeometry.Shows(FPointHere()) - FGeometry.Rect().topLeft());
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(1, 1, -1, -1));
}

void TPadLoupe::DrawCrosshair(QPainter &p, QPoint at) const
{
    // Black on white lines, visible on any colour; they stop short of the pixel itself, which
    // stays in sight inside a box.
    const int zoom = FGeometry.Zoom();
    const int gapEnd = zoom + 2;
    const int reach = std::max(width(), height());
    const QRect cell(at.x() - zoom / 2, at.y() - zoom / 2, zoom, zoom);
    for (const auto &[colour, width] : {std::pair{QColor(Qt::white), 3}, std::pair{QColor(Qt::black), 1}}) {
        p.setPen(QPen(colour, width));
        p.drawLine(at.x() - reach, at.y(), at.x() - gapEnd, at.y());
        p.drawLine(at.x() + gapEnd, at.y(), at.x() + reach, at.y());
        p.drawLine(at.x(), at.y() - reach, at.x(), at.y() - gapEnd);
        p.drawLine(at.x(), at.y() + gapEnd, at.x(), at.y() + reach);
        p.setBrush(Qt::NoBrush);
        p.drawRect(cell.adjusted(-1, -1, 0, 0));
    }
}
