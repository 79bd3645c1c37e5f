#pragma once

#include "IEyeControl.h"
#include "IPointer.h"
#include "TWindowWatch.h"

#include <QCursor>
#include <QObject>
#include <QTimer>
#include <array>
#include <memory>

// Cursor ids of the dwell cursors.
enum : int {
    crStareHand = 1,
    crStareHandDown = 2,
    crStareCross = 3,
    crStareCrossLow = 4,
    crStareEye = 5,
    crStareEyeWarn = 6,
};

// The dwell detector: turns a pointer resting on a dwell control into that control's
// OnStare. One per process (ControlUnit), created before any window.
class TControlUnit : public QObject {
    Q_OBJECT
public:
    // Takes the pointer to read and warp; the real desktop pointer when none is given.
    explicit TControlUnit(std::unique_ptr<IPointer> pointer = nullptr);
    ~TControlUnit() override;

    int Phase1Time = 1000;
    int Phase2Time = 200;
    int Precision = 5;
    bool WatchMode = false;

    // Called by a dwell control for every pointer move over it, in its client coordinates.
    void ReportMove(IEyeControl *control, int x, int y);
    // A control that is about to be destroyed leaves the detector.
    void Drop(IEyeControl *control);
    // The timer's handler; public so that tests can tick by hand.
    void TimerTick();

    IEyeControl *Current() const { return FCurrent; }
    // True while the current control sits in a window that appeared under a pointer that has
    // not moved since: it shows its cursor but does not count.
    bool Held() const { return FHeld; }
    bool Warning() const { return FWarning; }
    int LastX() const { return FLastX; }
    int LastY() const { return FLastY; }
    // The timer's interval, 0 while it is stopped.
    int TimerInterval() const;

    IPointer &Pointer() { return *FPointer; }
    // Entry of the dwell cursor table (ids 1 to 6); the default arrow otherwise.
    QCursor StareCursor(int id) const;
    // How long the press is shown before the handler runs, in ms.
    int PressTime = 100;

private:
    void SetTimer(int interval);
    void Restart(IEyeControl *control, int x, int y);
    // Whether `control` lies in a window that is still held, with the pointer at `screen`.
    bool InHeldWindow(IEyeControl *control, QPoint screen);
    void Hold(IEyeControl *control, int x, int y);

    std::unique_ptr<IPointer> FPointer;
    QTimer FTimer;
    IEyeControl *FCurrent = nullptr;
    int FLastX = 0;
    int FLastY = 0;
    bool FWarning = false;
    bool FHeld = false;
    std::array<QCursor, 7> FCursors;
    TWindowWatch FWindowWatch;
};

// Cursor id of a style's normal or warning cursor.
int StyleCursorId(TECCursorStyle style, bool warning);
void ShowStyleCursor(IEyeControl *control, TECCursorStyle style, bool warning);
void ShowNormalCursor(IEyeControl *control, TECCursorStyle style);

extern TControlUnit *ControlUnit;
