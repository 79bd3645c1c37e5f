#pragma once

#include <QPoint>
#include <QPointF>

// The constant offset of an eye tracker: how far from where the user looks it places the look.
// Taken out of every sample the look stage takes, so that the look lands where the eye is;
// the desktop's pointer itself stays where the tracker puts it.
class TLookOffset {
public:
    // Where the tracker places the look, relative to where the eye is; (0, 0) changes nothing.
    void Set(QPointF offset) { FOffset = offset; }
    QPointF Offset() const { return FOffset; }
    // Where the eye is for a pointer at `raw`.
    QPointF Corrected(QPointF raw) const { return raw - FOffset; }

private:
    QPointF FOffset;
};
