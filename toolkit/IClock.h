#pragma once

#include <QtGlobal>

// A monotonic clock in milliseconds; tests put a clock of their own in its place, so that a
// simulated gaze takes exactly the time it says.
class IClock {
public:
    virtual ~IClock() = default;
    virtual qint64 NowMs() const = 0;
};
