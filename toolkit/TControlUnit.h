#pragma once

#include "DwellCursors.h"
#include "IClock.h"
#include "IEyeControl.h"
#include "IPointer.h"
#include "TDwellFiring.h"
#include "TDwellState.h"
#include "TDwellTargets.h"
#include "TFixationSamples.h"
#include "TLookTracker.h"
#include "TPointerSamples.h"

#include <QCursor>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <optional>

class QWidget;
class TDwellProgress;

// The dwell detector: turns a pointer resting on a dwell control into that control's
// OnStare. One per process (ControlUnit), created before any window.
//
// A facade over five stages, through which every pointer move flows one way:
//   samples (TPointerSamples: one per real move, our own nudges' echoes dropped)
//   -> look (TLookTracker: fixations by dispersion, blinks, looks past the screen's edge)
//   -> target (TDwellTargets: the control under the look, and whether it waits for a fresh look)
//   -> dwell state (TDwellState: the phases, driven by looks and ticks)
//   -> firing and feedback (TDwellFiring: the one way a control fires; cursors; the ring).
//
// With the gaze filter on (SetGazeFilter) the look is an eye's: a control counts from the
// moment the eye came to rest on it, the wander of a fixation never restarts it, and a
// control that came up under the look waits until the eye has looked elsewhere and come
// back. With the filter off the detector takes every report as it comes, as the design's
// plain pointer rules say: a move beyond the precision restarts.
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
    // How long a look may rest elsewhere (a glance) and come back without losing the dwell.
    static constexpr int GlanceMs = int(TDwellState::GlanceMs);

    // Called by a dwell control for every pointer move over it, in its client coordinates.
    void ReportMove(IEyeControl *control, int x, int y);
    // A pointer move that reached one of our widgets (any widget, dwell control or not).
    void PointerSample(QPoint screen, QObject *receiver);
    // A control that is about to be destroyed leaves the detector.
    void Drop(IEyeControl *control);
    // The timer's handler; public so that tests can tick by hand.
    void TimerTick();
    // Decides what a pointer that has stopped moving means; public so that tests can run it
    // by hand when SettleDueAt() is reached.
    void Settle();
    // Fires `control` as a dwell would, without the dwell (a press through the accessibility
    // interface): watch mode still suspends what it suspends.
    void Press(IEyeControl *control);

    // The gaze filter: cutoff at rest in Hz (0 turns the filter off) and speed coefficient.
    void SetGazeFilter(double minCutoff, double beta);
    bool GazeMode() const { return FLook.Filter.Enabled(); }
    double FilterCutoff() const { return FLook.Filter.MinCutoff; }
    double FilterBeta() const { return FLook.Filter.Beta; }
    // How far a fixation's samples scatter, in degrees of visual angle, and how far the user
    // sits from the screen: they give the fixation's radius in pixels on the screen.
    void SetViewing(double fixationRadiusDegrees, double viewingDistanceCm);
    // The screen's pixels per degree, 0 to take them from the screen's physical size.
    void SetPixelsPerDegree(double pixelsPerDegree);
    double FixationRadius() const { return FLook.Radius; }
    // The desktop whose outer edges clamp the pointer; the real screens' when empty (tests
    // replay recordings made for one screen size).
    void SetDesktop(QRect desktop) { FDesktop = desktop; }
    // Shows how far a dwell has come, as a ring at the look.
    void SetShowProgress(bool show);
    bool ShowProgress() const { return FShowProgress; }
    // The clock the detector measures gaps and glances with; a steady clock unless set.
    void SetClock(std::unique_ptr<IClock> clock);
    qint64 Now() const { return FClock->NowMs(); }
    // Whether `control` fires again when the user keeps looking at it (the default), or
    // only after a fresh look (a key that types a letter).
    void SetRepeats(IEyeControl *control, bool repeats) { FFiring.SetRepeats(control, repeats); }

    // The eye tracker's constant offset (where it places the look, relative to where the eye
    // is), taken out of every look in gaze mode from now on; (0, 0) takes nothing out. The
    // desktop's pointer is not moved. With the gaze filter off the pointer is a mouse's and
    // is taken as it is.
    void SetLookOffset(QPointF offset);
    QPointF LookOffset() const { return FLook.Offset.Offset(); }

    // Where the user looks, in screen coordinates: the fixation's centre or the filtered
    // pointer in gaze mode (less the tracker's offset), the pointer itself otherwise.
    QPoint Look() const;
    // The same in the client coordinates of `control`.
    QPoint LookIn(const IEyeControl *control) const;
    // Where the user looks, for a control that has just reported a move to (x, y): that very
    // point with the filter off, the look in its coordinates with it on.
    QPoint LookFor(const IEyeControl *control, int x, int y) const
    {
        return GazeMode() ? LookIn(control) : QPoint(x, y);
    }
    // The look as the look stage has it.
    const TLook &GazeLook() const { return FLook.Current(); }
    // Where the eye rested during the dwell now running, in screen coordinates: the robust
    // centre of the look's samples since it settled, at most a dwell's time back. None with
    // the gaze filter off (the pointer is the look) or while the eye moves.
    std::optional<QPointF> RestingLook() const;
    // The same in the client coordinates of `control`, to the nearest pixel.
    std::optional<QPoint> RestingLookIn(const IEyeControl *control) const;

    // The contents of `area` changed under the look (a list refilled): its controls wait for
    // a fresh look.
    void AwaitFreshLook(QWidget *area);
    // What the look rests on in `control` has only now come into sight (something that lay
    // over it went): a dwell counting there counts afresh from now.
    void CountAfresh(IEyeControl *control);
    // Moves the pointer one pixel right and back so that the desktop shows a new cursor at
    // once; the two moves are not taken for the user's.
    void Nudge();

    IEyeControl *Current() const { return FState.Current(); }
    TDwellPhase Phase() const { return FState.Phase(); }
    // True while the current control waits for a fresh look: it shows the look-again cursor
    // and does not count.
    bool Held() const { return FState.Phase() == TDwellPhase::Held; }
    bool Warning() const { return FState.Warning(); }
    int LastX() const { return FLastX; }
    int LastY() const { return FLastY; }
    // The timer's interval, 0 while it is stopped.
    int TimerInterval() const { return FState.Interval(); }
    // When the timer and the rest check are due on the detector's clock, -1 when not running.
    qint64 TimerDueAt() const { return FState.DueAt(); }
    qint64 SettleDueAt() const { return GazeMode() ? FLook.IdleDueAt() : -1; }
    // How far the running dwell has come, 0 to 1; -1 while none is counting or the look is
    // not on the control.
    double Progress() const { return FState.Progress(Now()); }

    IPointer &Pointer() { return *FPointer; }
    // Entry of the dwell cursor table (ids 1 to 7); the default arrow otherwise.
    QCursor StareCursor(int id) const { return FFiring.Cursor(id); }
    // How long the press is shown before the handler runs, in ms.
    int PressTime = 100;

private:
    TLookAnchor Anchor() const;
    // The pointer as a look: less the tracker's offset in gaze mode.
    QPoint PointerLook() const;
    void Take(QPoint raw);
    void Consider(IEyeControl *reporter);
    TDwellLook Resolve(IEyeControl *reporter);
    void ClassicReport(IEyeControl *control, int x, int y);
    void Apply(const std::vector<TDwellAction> &actions);
    void FireAndRearm(IEyeControl *control);
    bool Usable(const IEyeControl *control) const { return !WatchMode || control->GetWatchButton(); }
    void Changed();
    void SyncSettings();
    void SyncTimers();
    void UpdateRadius();
    bool OnScreenEdge(QPoint p) const;

    std::unique_ptr<IPointer> FPointer;
    std::unique_ptr<IClock> FClock;
    QTimer FTimer;
    QTimer FSettleTimer;
    qint64 FTimerDue = -1;
    qint64 FSettleDue = -1;

    TPointerSamples FSamples;
    TLookTracker FLook;
    TFixationSamples FFixation;
    TDwellTargets FTargets;
    TDwellState FState;
    TDwellFiring FFiring;

    // The target stage's memory: the control the last look was on, since when, and with
    // which look.
    IEyeControl *FLastTarget = nullptr;
    int FLastLookId = -1;
    qint64 FLastSince = 0;
    qint64 FLastBack = 0;
    qint64 FLastOnset = 0;
    qint64 FLastSettled = 0;
    IEyeControl *FLastReporter = nullptr;
    // The plain pointer's look: a new one at every move beyond the precision.
    int FPointerLook = 0;
    int FLastX = 0;
    int FLastY = 0;
    double FRadiusDegrees = 1.0;
    double FViewingCm = 60;
    double FPixelsPerDegree = 0;
    QRect FDesktop;

    bool FShowProgress = false;
    TDwellPhase FShownPhase = TDwellPhase::Idle;
    IEyeControl *FShownCurrent = nullptr;
    // Lives in the window of the control it shows for, and goes with that window.
    QPointer<TDwellProgress> FProgress;
};

void ShowStyleCursor(IEyeControl *control, TECCursorStyle style, bool warning);
void ShowNormalCursor(IEyeControl *control, TECCursorStyle style);

extern TControlUnit *ControlUnit;
