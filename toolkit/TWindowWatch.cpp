#include "TWindowWatch.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

TWindowWatch::TWindowWatch(std::function<QPoint()> look, const int &precision,
                           std::function<void(QPoint, QObject *, quint64)> onSample)
    : FLook(std::move(look)), FPrecision(precision), FOnSample(std::move(onSample))
{
}

bool TWindowWatch::Beyond(QPoint a, QPoint b) const
{
    return std::max(std::abs(a.x() - b.x()), std::abs(a.y() - b.y())) > FPrecision;
}

bool TWindowWatch::Covers(const THold &hold, const QWidget *control) const
{
    if (!hold.Area)
        return false;
    if (hold.AllBut)
        return control->window() != hold.Area;
    return hold.Area == control || hold.Area->isAncestorOf(control);
}

void TWindowWatch::LookAt(QPoint look)
{
    std::erase_if(FHolds, [&](const THold &h) { return !h.Area || Beyond(h.Anchor, look); });
}

bool TWindowWatch::Holds(const QWidget *control, QPoint look)
{
    LookAt(look);
    return std::any_of(FHolds.begin(), FHolds.end(), [&](const THold &h) { return Covers(h, control); });
}

void TWindowWatch::Release(const QWidget *control)
{
    std::erase_if(FHolds, [&](const THold &h) { return !h.Area || Covers(h, control); });
}

void TWindowWatch::HoldArea(QWidget *area, QPoint look)
{
    std::erase_if(FHolds, [&](const THold &h) { return !h.Area || (!h.AllBut && h.Area == area); });
    FHolds.push_back({area, false, look});
}

bool TWindowWatch::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
        if (watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            if (w->isWindow())
                HoldArea(w, FLook());
        }
        break;
    case QEvent::Hide:
        if (watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow()) {
            auto *w = static_cast<QWidget *>(watched);
            std::erase_if(FHolds, [&](const THold &h) { return !h.Area || h.Area == w; });
            // A window that goes from under the look uncovers whatever lies beneath it.
            const QPoint look = FLook();
            if (w->frameGeometry().contains(look))
                FHolds.push_back({w, true, look});
        }
        break;
    case QEvent::MouseMove:
    case QEvent::Enter:
        // Any move anywhere counts, also over parts of a window that are no dwell control.
        // A move that goes on to the receiver's parent arrives here once more: taken once.
        if (auto *e = dynamic_cast<QSinglePointEvent *>(event)) {
            const QPoint p = e->globalPosition().toPoint();
            if (p == FLastSample && e->timestamp() == FLastStamp)
                break;
            FLastSample = p;
            FLastStamp = e->timestamp();
            if (FOnSample)
                FOnSample(p, watched, e->timestamp());
            else
                LookAt(p);
        }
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

QWidget *TWindowWatch::ActivateIfNoneActive(QWidget *control)
{
    QWidget *window = WindowToActivate(control);
    if (window)
        window->activateWindow();
    return window;
}
