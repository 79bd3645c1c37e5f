#pragma once

#include "TControlUnit.h"

// Fires dwells without the press pause while in scope, and leaves watch mode off afterwards.
struct NoPressPause {
    int saved = ControlUnit->PressTime;
    NoPressPause() { ControlUnit->PressTime = 0; }
    ~NoPressPause()
    {
        ControlUnit->PressTime = saved;
        ControlUnit->WatchMode = false;
    }
};
