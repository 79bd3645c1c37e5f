#pragma once

#include "FakePointer.h"
#include "RestedClock.h"
#include "TControlUnit.h"

#include <memory>

// A dwell detector of the test's own, driven by a fake pointer that rests between its moves
// and with no press pause, standing in for the process's ControlUnit while it lives.
class ScopedDetector {
public:
    ScopedDetector()
    {
        auto p = std::make_unique<FakePointer>();
        pointer = p.get();
        unit = std::make_unique<TControlUnit>(std::move(p));
        unit->SetClock(std::make_unique<RestedClock>());
        unit->PressTime = 0;
        saved = ControlUnit;
        ControlUnit = unit.get();
    }
    ~ScopedDetector() { ControlUnit = saved; }
    ScopedDetector(const ScopedDetector &) = delete;
    ScopedDetector &operator=(const ScopedDetector &) = delete;

    FakePointer *pointer = nullptr;
    std::unique_ptr<TControlUnit> unit;

private:
    TControlUnit *saved = nullptr;
};
