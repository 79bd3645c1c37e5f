#pragma once

#include <QObject>
#include <functional>
#include <QPoint>
#include <QPointer>
#include <vector>

class QWidget;

// Watches the program's windows for the dwell detector.
//
// A window that has just been shown lies under a pointer the user did not aim at it: its
// controls must not count until the pointer has moved more than the precision since the
// window appeared. The watch records where the pointer was when each window was shown and
// lets go of a window at the first pointer move beyond the precision.
//
// Without a window manager nobody gives the focus back when another program's window (the
// help viewer) ends: then no window of ours is active and nothing could ever fire. A pointer
// move over a dwell control of our topmost window activates that window again.
class TWindowWatch : public QObject {
    Q_OBJECT
public:
    // pointerPos: where the pointer is now, in screen coordinates.
    TWindowWatch(std::function<QPoint()> pointerPos, const int &precision);

    // True while `window` was shown under a pointer that has not yet moved more than the
    // precision away from where it was then; `pointer` is the pointer's position now.
    bool Holds(const QWidget *window, QPoint pointer);

    // When none of our windows is active, activates the window of `control` if it may take
    // the input: it is visible and no modal window other than itself is open. A control of a
    // window behind a modal one does not bring that window forward.
    static void ActivateIfNoneActive(QWidget *control);
    // The window ActivateIfNoneActive would activate for `control`, or null.
    static QWidget *WindowToActivate(QWidget *control);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct TShown {
        QPointer<QWidget> Window;
        QPoint Anchor;
    };

    bool Beyond(QPoint a, QPoint b) const;
    void PointerAt(QPoint pointer);

    std::function<QPoint()> FPointerPos;
    const int &FPrecision;
    std::vector<TShown> FShown;
};
