#pragma once

class QWidget;

// What the dwell image and the dwell button do alike for the detector.
namespace EyeControlSupport {

// False only when the window that holds the control exists and is not the active one.
bool IsFormActive(const QWidget *control);

// Shows the dwell cursor `cursor` on the control at once; `shown` is the id it shows now.
// A nudge of the pointer one pixel right and back makes the desktop redraw the cursor.
void ChangeCursor(QWidget *control, int &shown, int cursor);

// The settings say mouse clicks fire nothing: the desktop's own dwell click would otherwise fire
// every control a second time, after our dwell.
bool ClicksIgnored();

} // namespace EyeControlSupport
