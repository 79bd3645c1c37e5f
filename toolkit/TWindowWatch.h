#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <functional>
#include <vector>

class QWidget;

// Watches the program's windows for the dwell detector.
//
// Whenever what lies under the pointer changes while the user does not move, the control now
// under it was never looked at: it must not count until the user looks again. The watch holds
// such controls: those of a window just shown, those uncovered by a window that has just gone
// (every window but that one), and those of an area whose contents were just replaced (a list
// refilled). Each hold remembers where the user looked when it began and lets go at the first
// look beyond the precision from there; the detector also lets go of a held control when the
// look leaves it.
//
// Without a window manager nobody gives the focus back when another program's window (the
// help viewer) ends: then no window of ours is active and nothing could ever fire. A pointer
// move over a dwell control of our topmost window activates that window again.
class TWindowWatch : public QObject {
    Q_OBJECT
public:
    // look: where the user looks now, in screen coordinates. onSample: every pointer move or
    // enter that reaches one of our widgets, with the event's receiver.
    TWindowWatch(std::function<QPoint()> look, const int &precision,
                 std::function<void(QPoint screen, QObject *receiver, quint64 stamp)> onSample = {});

    // True while a hold covers `control`; `look` is where the user looks now, and a hold whose
    // start lies beyond the precision from it ends first.
    bool Holds(const QWidget *control, QPoint look);
    // Ends the holds that hold `control`.
    void Release(const QWidget *control);
    // Ends every hold whose start lies beyond the precision from `look`.
    void LookAt(QPoint look);
    // Holds `area` and everything in it, from `look` on.
    void HoldArea(QWidget *area, QPoint look);
    // True after the pointer left our windows (also when another program's window came up
    // under it) until it moves over or enters one of them again.
    bool PointerOutside() const { return FPointerOutside; }

    // When none of our windows is active, activates the window of `control` if it may take
    // the input: it is visible and no modal window other than itself is open. A control of a
    // window behind a modal one does not bring that window forward. Returns the window it
    // activated, or null.
    static QWidget *ActivateIfNoneActive(QWidget *control);
    // The window ActivateIfNoneActive would activate for `control`, or null.
    static QWidget *WindowToActivate(QWidget *control);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct THold {
        QPointer<QWidget> Area; // what is held, with everything in it
        bool AllBut = false;    // holds every window except Area instead
        QPoint Anchor;
    };

    bool Beyond(QPoint a, QPoint b) const;
    bool Covers(const THold &hold, const QWidget *control) const;

    std::function<QPoint()> FLook;
    const int &FPrecision;
    std::function<void(QPoint, QObject *, quint64)> FOnSample;
    std::vector<THold> FHolds;
    QPoint FLastSample{-1000000, -1000000};
    quint64 FLastStamp = 0;
    bool FPointerOutside = false;
};
