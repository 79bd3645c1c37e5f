#pragma once

#include "IClock.h"

// A clock that stands still until the test moves it on.
class ManualClock : public IClock {
public:
    qint64 NowMs() const override { return now; }
    qint64 now = 0;
};
