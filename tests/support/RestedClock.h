#pragma once

#include "IClock.h"

// The clock of tests that place the pointer step by step and tick by hand: every reading is a
// second after the one before, so each step comes after a rest, as a still pointer's moves do.
// The gaze filter then takes every move as it is, and the detector behaves as it does for a
// pointer that rests between its moves.
class RestedClock : public IClock {
public:
    qint64 NowMs() const override { return FNow += 1000; }

private:
    mutable qint64 FNow = 0;
};
