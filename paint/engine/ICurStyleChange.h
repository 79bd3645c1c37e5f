#pragma once

#include "IEyeControl.h"

// Told by the paint state which pointer style suits the selected tool. The drawing pad
// implements it; the paint state only borrows the reference and never owns the pad.
class ICurStyleChange {
public:
    virtual void ChangeCursorStyle(TECCursorStyle Style) = 0;

protected:
    ~ICurStyleChange() = default;
};
