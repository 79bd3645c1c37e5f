#pragma once

class QDialog;

// Runs `dialog` modally and gives the focus back to the window that had it before. Without a
// window manager nobody else does: the X focus would fall back to the root window, and no
// dwell control would fire until something activated a window again.
int RunModal(QDialog &dialog);
