#include "QtPointer.h"

#include <QCursor>

QPoint QtPointer::Pos() const
{
    return QCursor::pos();
}

void QtPointer::SetPos(QPoint screen)
{
    QCursor::setPos(screen);
}
