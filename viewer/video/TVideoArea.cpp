#include "TVideoArea.h"

#include <QPaintEvent>
#include <QPainter>

TVideoArea::TVideoArea(QWidget *parent) : QWidget(parent)
{
    // Every pixel is painted here: no background to clear first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TVideoArea::SetFrame(const QImage &frame)
{
    FFrame = frame;
    update();
}

void TVideoArea::Clear()
{
    FFrame = QImage();
    update();
}

void TVideoArea::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    if (FFrame.isNull())
        p.fillRect(event->rect(), Qt::black);
    else if (FFrame.size() == size())
        p.drawImage(event->rect().topLeft(), FFrame, event->rect());
    else {
        // A video shown larger than it was recorded: smoothed, or its pixels show as blocks.
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(rect(), FFrame);
    }
}
