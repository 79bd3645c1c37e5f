#pragma once

#include "IPointer.h"

#include <QPoint>
#include <functional>
#include <utility>
#include <vector>

// A pointer the test moves by hand; remembers every warp the code under test makes.
class FakePointer : public IPointer {
public:
    QPoint Pos() const override { return pos; }
    void SetPos(QPoint screen) override
    {
        Arrive();
        pos = screen;
        warps.push_back(screen);
    }
    // As the X server does it: from wherever the pointer is when the step arrives.
    void MoveBy(QPoint delta) override
    {
        Arrive();
        pos += delta;
        warps.push_back(pos);
    }

    QPoint pos;
    std::vector<QPoint> warps;
    // A move of the user's that reaches the desktop just before the next warp.
    std::function<void()> beforeWarp;

private:
    void Arrive()
    {
        if (auto move = std::exchange(beforeWarp, {}))
            move();
    }
};
