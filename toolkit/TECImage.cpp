/*
 * Shows a picture and turns pointer events into look reports and clicks. Moves and enters go
 * through EyeMouseMove to the control unit. A left press and release on the image runs OnClick, by
 * default EyeClick, which calls the same OnStare that a dwell fires, so both end in the virtual
 * Stare unless a handler has been replaced.
 */
#include "TECImage.h"

#include "EyeControlSupport.h"
#include "TECAccessible.h"
#include "TControlUnit.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

TECImage::TECImage(QWidget *parent) : QWidget(parent)
{
    TECAccessible::Install();
    setMouseTracking(true);
    // Stare is looked up when the event fires, not here, so a subclass's override runs although
    // the base constructor installs the handler.
    OnStare = [this](QObject *sender) { Stare(sender); };
    OnClick = [this](QObject *sender) { EyeClick(sender); };
}

TECImage::~TECImage()
{
    if (ControlUnit)
        ControlUnit->Drop(this);
}

void TECImage::SetPicture(const QImage &picture)
{
    FPicture = picture;
    update();
}

void TECImage::SetCursorStyle(TECCursorStyle style)
{
    FCursorStyle = style;
    ShowNormalCursor(this, style);
}

void TECImage::EyeMouseMove(Qt::KeyboardModifiers, int x, int y)
{
    ControlUnit->ReportMove(this, x, y);
}

void TECImage::Stare(QObject *) {}

void TECImage::EyeClick(QObject *sender)
{
    // Images fire on a click in watch mode too.
    if (OnStare)
        OnStare(sender);
}

QPoint TECImage::ScreenToClient(QPoint screen) const
{
    return mapFromGlobal(screen);
}

TRect TECImage::GetClientRect() const
{
    return ClientRect();
}

TRect TECImage::ClientRect() const
{
    return TRect{0, 0, width(), height()};
}

bool TECImage::IsFormActive() const
{
    return EyeControlSupport::IsFormActive(this);
}

void TECImage::ChangeCursor(int cursor)
{
    EyeControlSupport::ChangeCursor(this, FCursorId, cursor);
}

void TECImage::paintEvent(QPaintEvent *event)
{
    if (FPicture.isNull())
        return;
    QPainter p(this);
    if (Stretch) {
        p.drawImage(rect(), FPicture);
        return;
    }
    // Large pictures are repainted in small parts: draw only what was asked for.
    const QRect area = event->rect() & FPicture.rect();
    // At 1:1, widget and picture coordinates agree, so one rectangle gives both target and source:
    // a repaint of x 50 to 149 over a picture 100 wide draws only 50 to 99.
    if (!area.isEmpty())
        p.drawImage(area.topLeft(), FPicture, area);
}

void TECImage::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    EyeMouseMove(event->modifiers(), p.x(), p.y());
}

void TECImage::enterEvent(QEnterEvent *event)
{
    // A pointer warped onto the control may arrive without a move.
    const QPoint p = event->position().toPoint();
    EyeMouseMove(event->modifiers(), p.x(), p.y());
}

void TECImage::mousePressEvent(QMouseEvent *event)
{
    FPressed = event->button() == Qt::LeftButton && !EyeControlSupport::ClicksIgnored();
}

void TECImage::mouseReleaseEvent(QMouseEvent *event)
{
    // Whether clicks count was settled at the press; a release outside the image cancels the
    // click.
    const bool click = FPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    FPressed = false;
    if (click && OnClick)
        OnClick(this);
}
