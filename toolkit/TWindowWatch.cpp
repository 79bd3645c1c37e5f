#include "TWindowWatch.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

TWindowWatch::TWindowWatch(std::function<QPoint()> pointerPos, const int &precision)
    : FPointerPos(std::move(pointerPos)), FPrecision(precision)
{
}

bool TWindowWatch::Beyond(QPoint a, QPoint b) const
{
    return std::max(std::abs(a.x() - b.x()), std::abs(a.y() - b.y())) > FPrecision;
}

void TWindowWatch::PointerAt(QPoint pointer)
{
    std::erase_if(FShown, [&](const TShown &s) { return !s.Window || Beyond(s.Anchor, pointer); });
}

bool TWindowWatch::Holds(const QWidget *window, QPoint pointer)
{
    PointerAt(pointer);
    return std::any_of(FShown.begin(), FShown.end(), [&](const TShown &s) { return s.Window == window; });
}

bool TWindowWatch::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
        if (watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            if (w->isWindow()) {
                std::erase_if(FShown, [&](const TShown &s) { return !s.Window || s.Window == w; });
                FShown.push_back({w, FPointerPos()});
            }
        }
        break;
    case QEvent::Hide:
        if (watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow())
            std::erase_if(FShown, [&](const TShown &s) { return !s.Window || s.Window == watched; });
        break;
    case QEvent::MouseMove:
    case QEvent::Enter:
        // Any move anywhere counts, also over parts of a window that are no dwell control.
        if (auto *e = dynamic_cast<QSinglePointEvent *>(event); e && !FShown.empty())
            PointerAt(e->globalPosition().toPoint());
        break;
    default:
        break;
    }
    return false;
}

QWidget *TWindowWatch::WindowToActivate(QWidget *control)
{
    if (!control || QApplication::activeWindow())
        return nullptr;
    QWidget *window = control->window();
    if (!window->isVisible())
        return nullptr;
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != window)
        return nullptr;
    return window;
}

void TWindowWatch::ActivateIfNoneActive(QWidget *control)
{
    if (QWidget *window = WindowToActivate(control))
        window->activateWindow();
}
