#include "RunModal.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

int RunModal(QDialog &dialog)
{
    QPointer<QWidget> previous = QApplication::activeWindow();
    // A box shown before its window was given the focus (at start, on a busy desktop) gives the
    // focus to its window when it closes: where else the focus goes is the desktop's guess.
    if (!previous && dialog.parentWidget())
        previous = dialog.parentWidget()->window();
    const int result = dialog.exec();
    if (previous && previous != &dialog && previous->isVisible())
        previous->activateWindow();
    return result;
}
