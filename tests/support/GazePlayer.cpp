/*
 * Feeds recorded samples to real widgets in time order on a hand-driven clock. For each sample,
 * ticks and settles due by its time run first, then the fake pointer moves and the widget beneath
 * receives a mouse move. The constructor swaps its detector into the global ControlUnit and the
 * destructor puts the former one back, so nested players must end in reverse order.
 */
#include "GazePlayer.h"

#include <QApplication>
#include <QMouseEvent>
#include <cmath>

TGazePlayer::TGazePlayer(double filterCutoff, double filterBeta)
{
    auto p = std::make_unique<FakePointer>();
    pointer = p.get();
    unit = std::make_unique<TControlUnit>(std::move(p));
    auto c = std::make_unique<ManualClock>();
    clock = c.get();
    unit->SetClock(std::move(c));
    unit->PressTime = 0;
    unit->SetGazeFilter(filterCutoff, filterBeta);
    FSaved = ControlUnit;
    ControlUnit = unit.get();
}

TGazePlayer::~TGazePlayer()
{
    ControlUnit = FSaved;
}

void TGazePlayer::RunUntil(qint64 t)
{
    for (;;) {
        const qint64 timer = unit->TimerDueAt();
        const qint64 settle = unit->SettleDueAt();
        qint64 next = -1;
        // The earlier one goes first and a tick wins a tie; a negative time means nothing is due.
        // With a timer at 120 and a settle at 100, Settle runs at 100.
        if (timer >= 0 && (settle < 0 || timer <= settle))
            next = timer;
        else if (settle >= 0)
            next = settle;
        if (next < 0 || next > t)
            break;
        clock->now = std::max(clock->now, next);
        if (next == timer)
            unit->TimerTick();
        else
            unit->Settle();
    }
    clock->now = std::max(clock->now, t);
}

void TGazePlayer::Sample(QPoint screen)
{
    pointer->pos = screen;
    for (QWidget *window : Windows) {
        if (!window->isVisible() || !window->geometry().contains(screen))
            continue;
        const QPoint inWindow = window->mapFromGlobal(screen);
        QWidget *target = window->childAt(inWindow);
        if (!target)
            target = window;
        QMouseEvent move(QEvent::MouseMove, QPointF(target->mapFromGlobal(screen)), QPointF(screen), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        move.setTimestamp(quint64(clock->now) + 1);
        QApplication::sendEvent(target, &move);
        return;
    }
}

void TGazePlayer::Play(const std::vector<TGazeSample> &samples, qint64 offset)
{
    for (const TGazeSample &s : samples) {
        RunUntil(offset + s.t);
        // Rounds to the nearest pixel, so 10.6 becomes 11 rather than 10.
        Sample(QPoint(int(std::lround(s.pos.x())), int(std::lround(s.pos.y()))));
    }
}
