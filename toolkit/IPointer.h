#pragma once

#include <QPoint>

// The global pointer as the dwell toolkit reads and warps it; tests put a fake in its place.
class IPointer {
public:
    virtual ~IPointer() = default;
    virtual QPoint Pos() const = 0;
    virtual void SetPos(QPoint screen) = 0;
};
