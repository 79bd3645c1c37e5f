/*
 * Repeats a condition until it holds or the time is up, testing it before the deadline so that
 * even 0 ms gives one try.
 */
#include "WaitUntil.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

bool WaitUntil(const std::function<bool()> &condition, int deadlineMs, int pollMs)
{
    QDeadlineTimer deadline(deadlineMs);
    for (;;) {
        if (condition())
            return true;
        if (deadline.hasExpired())
            return false;
        // The test's own objects (process pipes) may need their events.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, pollMs);
        // processEvents may return at once, so this sleep keeps the loop from spinning.
        QThread::msleep(static_cast<unsigned long>(pollMs));
    }
}
