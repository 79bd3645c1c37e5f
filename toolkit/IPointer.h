#pragma once

#include <QPoint>

// The global pointer as the dwell toolkit reads and warps it; tests put a fake in its place.
class IPointer {
public:
    virtual ~IPointer() = default;
    virtual QPoint Pos() const = 0;
    virtual void SetPos(QPoint screen) = 0;
    // Moves the pointer by `delta` from wherever it is when the move is made: a move of the
    // user's that comes in between is kept.
    virtual void MoveBy(QPoint delta) { SetPos(Pos() + delta); }
};
