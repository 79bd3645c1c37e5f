#pragma once

#include <QImage>
#include <QPoint>

struct _XDisplay;

// The X server the end-to-end tests run on, seen as a user sees it: the pointer is moved with
// xdotool like an eye tracker would move it, the shown cursor and the screen are read back.
class XDesktop {
public:
    XDesktop();
    ~XDesktop();
    XDesktop(const XDesktop &) = delete;
    XDesktop &operator=(const XDesktop &) = delete;

    bool Open() const { return FDisplay != nullptr; }
    // Moves the real pointer; returns once the server has it there.
    void MoveTo(QPoint p);
    QPoint Pointer() const;
    // The cursor the server shows now, with its hot spot.
    QImage Cursor(QPoint *hotSpot = nullptr) const;
    // A rectangle of the screen.
    QImage Grab(QRect area) const;

private:
    _XDisplay *FDisplay = nullptr;
};

// Monotonic milliseconds, the clock the programs under test report in.
double MonotonicMs();
