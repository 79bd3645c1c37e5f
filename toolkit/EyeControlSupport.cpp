/*
 * Tells dwell controls whether their window is active and whether clicks count, and changes their
 * cursor through the shared ControlUnit.
 */
#include "EyeControlSupport.h"

#include "TControlUnit.h"
#include "TOptions.h"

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
    // Updates the caller's variable, so a repeated call with the same id returns above without
    // another nudge.
    shown = cursor;
    control->setCursor(ControlUnit->StareCursor(cursor));
    ControlUnit->Nudge();
}

bool ClicksIgnored()
{
    return Options && Options->IgnoreClicks;
}

} // namespace EyeControlSupport
