#include "TECButton.h"

#include "EyeControlSupport.h"
#include "TECAccessible.h"
#include "TControlUnit.h"

#include <QButtonGroup>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The red rectangle with a yellow outline that covers a button while it is pressed.
class PressRectangle : public QWidget {
public:
    explicit PressRectangle(QWidget *parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::red);
        p.setPen(Qt::yellow);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

QButtonGroup *GroupOf(QWidget *parent, int index)
{
    const QString name = QStringLiteral("ecbgroup%1").arg(index);
    if (auto *group = parent->findChild<QButtonGroup *>(name, Qt::FindDirectChildrenOnly))
        return group;
    auto *group = new QButtonGroup(parent);
    group->setObjectName(name);
    group->setExclusive(true);
    return group;
}

} // namespace

TECButton::TECButton(QWidget *parent) : QToolButton(parent)
{
    TECAccessible::Install();
    setMouseTracking(true);
    // Dwell buttons never take the keyboard focus: Space or Enter must not fire a button the
    // user never looked at.
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    OnClick = [this](QObject *sender) { EyeClick(sender); };
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (OnClick)
            OnClick(this);
    });
}

TECButton::~TECButton()
{
    if (ControlUnit)
        ControlUnit->Drop(this);
    delete FPressOverlay.data();
}

void TECButton::SetGroupIndex(int index)
{
    if (index == FGroupIndex)
        return;
    if (auto *old = group())
        old->removeButton(this);
    FGroupIndex = index;
    setCheckable(index != 0);
    if (index != 0 && parentWidget())
        GroupOf(parentWidget(), index)->addButton(this);
}

void TECButton::SetDown(bool down)
{
    setChecked(down);
}

void TECButton::EyeMouseMove(Qt::KeyboardModifiers, int x, int y)
{
    ControlUnit->ReportMove(this, x, y);
}

void TECButton::EyeClick(QObject *sender)
{
    // In watch mode a click fires no button at all; only dwelling leaves watch mode.
    if (OnStare && !ControlUnit->WatchMode)
        OnStare(sender);
}

QPoint TECButton::ScreenToClient(QPoint screen) const
{
    return mapFromGlobal(screen);
}

TRect TECButton::GetClientRect() const
{
    return TRect{0, 0, width(), height()};
}

bool TECButton::IsFormActive() const
{
    return EyeControlSupport::IsFormActive(this);
}

void TECButton::ChangeCursor(int cursor)
{
    EyeControlSupport::ChangeCursor(this, FCursorId, cursor);
}

void TECButton::ShowPressed(bool pressed)
{
    QWidget *host = parentWidget() ? parentWidget() : this;
    if (pressed) {
        if (!FPressOverlay)
            FPressOverlay = new PressRectangle(host);
        // At the button's place and size now: it may have moved since the last press.
        FPressOverlay->setGeometry(host == this ? rect() : geometry());
        FPressOverlay->show();
        FPressOverlay->raise();
        FPressOverlay->repaint();
    } else if (FPressOverlay) {
        FPressOverlay->hide();
        repaint();
    }
}

void TECButton::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    EyeMouseMove(event->modifiers(), p.x(), p.y());
    QToolButton::mouseMoveEvent(event);
}

void TECButton::enterEvent(QEnterEvent *event)
{
    // A pointer warped onto the button may arrive without a move.
    const QPoint p = event->position().toPoint();
    EyeMouseMove(event->modifiers(), p.x(), p.y());
    QToolButton::enterEvent(event);
}

void TECButton::mousePressEvent(QMouseEvent *event)
{
    if (EyeControlSupport::ClicksIgnored())
        event->accept();
    else
        QToolButton::mousePressEvent(event);
}

void TECButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (EyeControlSupport::ClicksIgnored())
        event->accept();
    else
        QToolButton::mouseReleaseEvent(event);
}

void TECButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (EyeControlSupport::ClicksIgnored())
        event->accept();
    else
        QToolButton::mouseDoubleClickEvent(event);
}
