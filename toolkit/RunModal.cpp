/*
 * Runs a dialog, then reactivates the previously active window if it still exists and is visible.
 */
#include "RunModal.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

int RunModal(QDialog &dialog)
{
    // Turns null if that window is destroyed while the dialog runs.
    QPointer<QWidget> previous = QApplication::activeWindow();
    const int result = dialog.exec();
    if (previous && previous != &dialog && previous->isVisible())
        previous->activateWindow();
    return result;
}
