#pragma once

#include "IPointer.h"

#include <QPoint>
#include <vector>

// A pointer the test moves by hand; remembers every warp the code under test makes.
class FakePointer : public IPointer {
public:
    QPoint Pos() const override { return pos; }
    void SetPos(QPoint screen) override
    {
        pos = screen;
        warps.push_back(screen);
    }

    QPoint pos;
    std::vector<QPoint> warps;
};
