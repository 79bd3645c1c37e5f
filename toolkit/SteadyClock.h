#pragma once

#include "IClock.h"

#include <QElapsedTimer>

// The system's monotonic clock: never jumps with the wall clock.
class SteadyClock : public IClock {
public:
    SteadyClock();
    qint64 NowMs() const override;

private:
    QElapsedTimer FStart;
};
