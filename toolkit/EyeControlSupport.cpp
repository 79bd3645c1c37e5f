#include "EyeControlSupport.h"

#include "TControlUnit.h"

#include <QApplication>
#include <QWidget>

namespace EyeControlSupport {

bool IsFormActive(const QWidget *control)
{
    const QWidget *parent = control->parentWidget();
    if (!parent)
        return true;
    return parent->window() == QApplication::activeWindow();
}

void ChangeCursor(QWidget *control, int &shown, int cursor)
{
    if (cursor == shown)
        return;
    shown = cursor;
    control->setCursor(ControlUnit->StareCursor(cursor));
    IPointer &pointer = ControlUnit->Pointer();
    const QPoint p = pointer.Pos();
    pointer.SetPos(QPoint(p.x() + 1, p.y()));
    const QPoint q = pointer.Pos();
    pointer.SetPos(QPoint(q.x() - 1, q.y()));
}

} // namespace EyeControlSupport
