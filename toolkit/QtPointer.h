#pragma once

#include "IPointer.h"

// The real pointer of the desktop.
class QtPointer : public IPointer {
public:
    QPoint Pos() const override;
    void SetPos(QPoint screen) override;
    void MoveBy(QPoint delta) override;
};
