#include "TControlUnit.h"

#include "QtPointer.h"
#include "SteadyClock.h"
#include "TDwellProgress.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <numbers>

TControlUnit *ControlUnit = nullptr;

// What the detector decides, for finding out why a control did or did not fire on a user's
// desktop: QT_LOGGING_RULES="dwell.detector.debug=true".
Q_LOGGING_CATEGORY(lcDwell, "dwell.detector", QtWarningMsg)

namespace {

QString Describe(const IEyeControl *control)
{
    if (!control)
        return QStringLiteral("nothing");
    const QWidget *w = TDwellTargets::AsWidget(control);
    if (!w)
        return QStringLiteral("control");
    const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    const QPoint at = w->mapToGlobal(QPoint(0, 0));
    return name + QLatin1Char('@') + QString::number(at.x()) + QLatin1Char(',') + QString::number(at.y());
}

QPoint ClientToScreen(const IEyeControl *control, int x, int y)
{
    if (QWidget *w = TDwellTargets::AsWidget(control))
        return w->mapToGlobal(QPoint(x, y));
    // Controls without a widget map by a plain offset.
    return QPoint(x, y) - control->ScreenToClient(QPoint(0, 0));
}

QPoint Rounded(QPointF p)
{
    return QPoint(int(std::lround(p.x())), int(std::lround(p.y())));
}

// A screen's pixels per millimetre, from its physical size where the system knows a
// believable one, else those of a 96 dpi screen.
double PixelsPerMm(const QScreen *screen)
{
    constexpr double fallback = 96 / 25.4;
    if (!screen)
        return fallback;
    const double mm = screen->physicalSize().width();
    const double perMm = mm > 0 ? screen->geometry().width() / mm : 0;
    return perMm >= 1 && perMm <= 40 ? perMm : fallback;
}

} // namespace

TControlUnit::TControlUnit(std::unique_ptr<IPointer> pointer)
    : FPointer(pointer ? std::move(pointer) : std::make_unique<QtPointer>()),
      FClock(std::make_unique<SteadyClock>()),
      FTargets([this] { return Anchor(); },
               [this](QPoint screen, QObject *receiver, quint64) {
                   // A stand-in detector (tests) takes the moves only while it is the process's.
                   if (ControlUnit == this)
                       PointerSample(screen, receiver);
               })
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(&FTargets.Watch());
    for (QTimer *timer : {&FTimer, &FSettleTimer}) {
        timer->setSingleShot(true);
        // A window timer is only as good as its resolution: the coarse timer fires early.
        timer->setTimerType(Qt::PreciseTimer);
    }
    connect(&FTimer, &QTimer::timeout, this, [this] {
        FTimerDue = -1;
        TimerTick();
    });
    connect(&FSettleTimer, &QTimer::timeout, this, [this] {
        FSettleDue = -1;
        Settle();
    });
    FLook.OnScreenEdge = [this](QPoint p) { return OnScreenEdge(p); };
    UpdateRadius();
}

TControlUnit::~TControlUnit()
{
    delete FProgress.data();
}

void ShowStyleCursor(IEyeControl *control, TECCursorStyle style, bool warning)
{
    control->ChangeCursor(StyleCursorId(style, warning));
}

void ShowNormalCursor(IEyeControl *control, TECCursorStyle style)
{
    ShowStyleCursor(control, style, false);
}

bool TControlUnit::OnScreenEdge(QPoint p) const
{
    // The pointer is clamped to the desktop's outer edges: a position there with no screen
    // beyond it is where a look past the edge leaves the pointer.
    if (!FDesktop.isEmpty())
        return FDesktop.contains(p) && (p.x() == FDesktop.left() || p.y() == FDesktop.top() ||
                                        p.x() == FDesktop.right() || p.y() == FDesktop.bottom());
    if (!QGuiApplication::screenAt(p))
        return false;
    const QPoint beyond[] = {p + QPoint(-1, 0), p + QPoint(1, 0), p + QPoint(0, -1), p + QPoint(0, 1)};
    return std::any_of(std::begin(beyond), std::end(beyond), [](QPoint q) { return !QGuiApplication::screenAt(q); });
}

void TControlUnit::UpdateRadius()
{
    double perDegree = FPixelsPerDegree;
    if (perDegree <= 0) {
        const QScreen *screen = QGuiApplication::instance() ? QGuiApplication::primaryScreen() : nullptr;
        perDegree = FViewingCm * 10 * std::tan(std::numbers::pi / 180) * PixelsPerMm(screen);
    }
    FLook.Radius = std::max(2.0, FRadiusDegrees * perDegree);
    FState.ReturnRadius = TLookTracker::SameLookRadii * FLook.Radius;
    FTargets.Watch().SetGazeReach(TLookTracker::SameLookRadii * FLook.Radius);
}

void TControlUnit::SetViewing(double fixationRadiusDegrees, double viewingDistanceCm)
{
    FRadiusDegrees = fixationRadiusDegrees;
    FViewingCm = viewingDistanceCm;
    UpdateRadius();
}

void TControlUnit::SetPixelsPerDegree(double pixelsPerDegree)
{
    FPixelsPerDegree = pixelsPerDegree;
    UpdateRadius();
}

void TControlUnit::SetGazeFilter(double minCutoff, double beta)
{
    FLook.Filter.MinCutoff = std::max(0.0, minCutoff);
    FLook.Filter.Beta = std::max(0.0, beta);
    FLook.Clear();
    FFixation.Clear();
    FSamples.Forget();
    FState.ForgetGlance();
    FState.Glances = GazeMode();
}

void TControlUnit::SetShowProgress(bool show)
{
    FShowProgress = show;
    if (!show)
        delete FProgress.data();
}

void TControlUnit::SetClock(std::unique_ptr<IClock> clock)
{
    FClock = clock ? std::move(clock) : std::make_unique<SteadyClock>();
}

void TControlUnit::SetLookOffset(QPointF offset)
{
    if (offset == FLook.Offset.Offset())
        return;
    FLook.Offset.Set(offset);
    // The fixation under way was measured with the old offset: the next look begins afresh.
    FLook.Clear();
    FFixation.Clear();
    FSamples.Forget();
}

QPoint TControlUnit::PointerLook() const
{
    if (!GazeMode())
        return FPointer->Pos();
    return Rounded(FLook.Offset.Corrected(QPointF(FPointer->Pos())));
}

QPoint TControlUnit::Look() const
{
    if (GazeMode() && FLook.Current().Kind != TLook::TKind::None)
        return Rounded(FLook.Current().Pos);
    return PointerLook();
}

QPoint TControlUnit::LookIn(const IEyeControl *control) const
{
    return control->ScreenToClient(Look());
}

std::optional<QPointF> TControlUnit::RestingLook() const
{
    const TLook &look = FLook.Current();
    if (!GazeMode() || (look.Kind != TLook::TKind::Fixation && look.Kind != TLook::TKind::Lost))
        return std::nullopt;
    const qint64 since = std::max(look.Settled, Now() - (qint64(Phase1Time) + Phase2Time));
    return FFixation.Centre(since, look.Pos, FLook.Radius);
}

std::optional<QPoint> TControlUnit::RestingLookIn(const IEyeControl *control) const
{
    const std::optional<QPointF> rest = RestingLook();
    if (!rest)
        return std::nullopt;
    // The control's origin, so that the centre keeps its fraction until it is rounded once.
    const QPointF origin = QPointF(control->ScreenToClient(QPoint(0, 0)));
    return Rounded(*rest + origin);
}

TLookAnchor TControlUnit::Anchor() const
{
    if (!GazeMode())
        return TLookAnchor{Look(), -1};
    const TLook::TKind kind = FLook.Current().Kind;
    if (kind == TLook::TKind::None || kind == TLook::TKind::Moving)
        return TLookAnchor{PointerLook(), FLook.AnchorId(), true};
    return TLookAnchor{Look(), FLook.AnchorId()};
}

void TControlUnit::SyncSettings()
{
    // The design's fields are written directly (the settings, the options window): the stages
    // take them as they are now.
    FState.Phase1Time = Phase1Time;
    FState.Phase2Time = Phase2Time;
    FLook.Precision = Precision;
    FTargets.Watch().SetPrecision(Precision);
}

void TControlUnit::Changed()
{
    if (FState.Phase() == FShownPhase && FState.Current() == FShownCurrent)
        return;
    FShownPhase = FState.Phase();
    FShownCurrent = FState.Current();
    if (!FShowProgress)
        return;
    if (!FProgress)
        FProgress = new TDwellProgress(this);
    FProgress->Follow();
}

void TControlUnit::SyncTimers()
{
    const qint64 now = Now();
    const qint64 due = FState.DueAt();
    if (due < 0) {
        FTimer.stop();
        FTimerDue = -1;
    } else if (due != FTimerDue || !FTimer.isActive()) {
        FTimerDue = due;
        FTimer.start(int(std::max<qint64>(0, due - now)));
    }
    const qint64 settle = GazeMode() ? FLook.IdleDueAt() : -1;
    if (settle < 0) {
        FSettleTimer.stop();
        FSettleDue = -1;
    } else if (settle != FSettleDue || !FSettleTimer.isActive()) {
        FSettleDue = settle;
        FSettleTimer.start(int(std::max<qint64>(0, settle - now)));
    }
}

void TControlUnit::Apply(const std::vector<TDwellAction> &actions)
{
    for (const TDwellAction &a : actions) {
        if (a.Kind == TDwellAction::TKind::Cursor)
            a.Control->ChangeCursor(a.Cursor);
        else
            FireAndRearm(a.Control);
    }
    if (!actions.empty() && FShowProgress) {
        // A restart or a new phase: the ring starts again from where the dwell is.
        FShownPhase = FState.Phase();
        FShownCurrent = FState.Current();
        if (!FProgress)
            FProgress = new TDwellProgress(this);
        FProgress->Follow();
    }
    Changed();
    SyncTimers();
}

void TControlUnit::Take(QPoint raw)
{
    const TLook before = FLook.Current();
    const TLook &look = FLook.Sample(raw, Now());
    // The rest's samples are where the eye was: the tracker's offset comes off them as off the look.
    FFixation.Take(FLook.Offset.Corrected(QPointF(raw)), Now());
    if (look.Kind != before.Kind || look.Id != before.Id)
        qCDebug(lcDwell) << "look" << int(look.Kind) << "fixation" << look.Id << "at" << Rounded(look.Pos)
                         << "from" << look.Onset << "arrived" << look.Arrived;
}

TDwellLook TControlUnit::Resolve(IEyeControl *reporter)
{
    const TLook &look = FLook.Current();
    const qint64 now = Now();
    TDwellLook d;
    if (look.Kind != TLook::TKind::Fixation) {
        // Moving, or lost: nothing is looked at since the look left.
        d.Since = look.LeftAt;
        return d;
    }
    d.Id = look.Id;
    d.Pos = look.Pos;
    const QPoint at = Rounded(look.Pos);
    const TLookAnchor anchor{at, look.Id};
    // A new fixation ends the holds of the looks before it.
    FTargets.Watch().LookAt(anchor);
    IEyeControl *target = FTargets.At(at, reporter, FState.Current());
    if (target)
        FTargets.TakeFocusBack(target, anchor);
    // A new fixation counts from its onset; a look that wanders onto a control, from then.
    if (look.Id != FLastLookId) {
        FLastSince = look.Onset;
        FLastBack = look.Arrived;
    } else if (target != FLastTarget) {
        // Onto another control within the same look: from when the eye settled there after
        // a correction, or from now where the look drifted across.
        FLastSince = FLastBack = look.Settled > FLastSettled ? std::min(look.Settled, now) : now;
    } else if (FLastSince == FLastOnset && look.Onset > FLastOnset) {
        // Counting on this control since the fixation's onset, which lies later now.
        FLastSince = look.Onset;
        d.OnsetMoved = true;
    }
    FLastOnset = look.Onset;
    FLastSettled = look.Settled;
    FLastLookId = look.Id;
    FLastTarget = target;
    d.Target = target;
    d.Since = FLastSince;
    d.Back = FLastBack;
    if (target) {
        d.Held = FTargets.Held(target, anchor);
        d.Usable = Usable(target);
        const QPoint c = target->ScreenToClient(at);
        FLastX = c.x();
        FLastY = c.y();
    }
    return d;
}

void TControlUnit::Consider(IEyeControl *reporter)
{
    SyncSettings();
    const TDwellLook d = Resolve(reporter);
    if (d.Target != FState.Current() || d.Held != Held())
        qCDebug(lcDwell) << "look on" << Describe(d.Target) << "held" << d.Held << "since" << d.Since;
    const TDwellPhase before = FState.Phase();
    Apply(FState.OnLook(Now(), d));
    if (FState.Phase() != before)
        qCDebug(lcDwell) << "phase" << int(before) << "->" << int(FState.Phase()) << "due" << FState.DueAt() << "look"
                         << d.Id << "since" << d.Since << "back" << d.Back;
}

void TControlUnit::ReportMove(IEyeControl *control, int x, int y)
{
    SyncSettings();
    if (!GazeMode()) {
        ClassicReport(control, x, y);
        return;
    }
    const QPoint raw = ClientToScreen(control, x, y);
    FLastReporter = control;
    switch (FSamples.FromControl(raw, Now())) {
    case TPointerSamples::TTaken::Echo:
        return;
    case TPointerSamples::TTaken::New:
        Take(raw);
        break;
    case TPointerSamples::TTaken::Again:
        break;
    }
    Consider(control);
}

void TControlUnit::ClassicReport(IEyeControl *control, int x, int y)
{
    SyncSettings();
    const qint64 now = Now();
    const QPoint raw = ClientToScreen(control, x, y);
    const TLookAnchor anchor{raw, -1};
    if (TDwellTargets::AsWidget(control)) {
        FTargets.TakeFocusBack(control, anchor);
        // Leaving a control that waits for a fresh look and coming back is one.
        if (Held() && Current() && Current() != control)
            FTargets.Release(Current());
        if (FTargets.Held(control, anchor)) {
            FLastX = x;
            FLastY = y;
            Apply(FState.OnLook(now, LookOn(control, FPointerLook, now, true, Usable(control))));
            return;
        }
    }
    const int dx = std::abs(x - FLastX);
    const int dy = std::abs(y - FLastY);
    const bool restart = Held() || control != Current() || (Current()->GetCheckHorizontal() && dx > Precision) ||
                         dy > Precision;
    // The reference follows every report, so the precision bounds the step, not the drift.
    FLastX = x;
    FLastY = y;
    if (!restart)
        return;
    qCDebug(lcDwell) << "restart on" << Describe(control);
    Apply(FState.OnLook(now, LookOn(control, ++FPointerLook, now, false, Usable(control))));
}

void TControlUnit::PointerSample(QPoint screen, QObject *receiver)
{
    SyncSettings();
    if (!GazeMode()) {
        FTargets.Watch().LookAt(screen);
        return;
    }
    const TPointerSamples::TTaken taken = FSamples.FromWatch(screen, Now());
    if (taken == TPointerSamples::TTaken::Echo)
        return;
    if (taken == TPointerSamples::TTaken::New)
        Take(screen);
    // A dwell control reports the move itself, right after this.
    if (receiver && dynamic_cast<IEyeControl *>(receiver)) {
        SyncTimers();
        return;
    }
    Consider(nullptr);
}

void TControlUnit::Settle()
{
    FSettleTimer.stop();
    FSettleDue = -1;
    if (!GazeMode())
        return;
    const TLook before = FLook.Current();
    const TLook &look = FLook.Idle(Now());
    if (look.Kind == before.Kind && look.Id == before.Id) {
        SyncTimers();
        return;
    }
    qCDebug(lcDwell) << "pointer stopped:" << (look.Kind == TLook::TKind::Lost ? "eye lost" : "rests") << "at"
                     << Rounded(look.Pos) << "outside" << FTargets.Watch().PointerOutside();
    // The moves may have stopped because another program's window came up under the pointer:
    // nothing of ours beneath is looked at then.
    if (FTargets.Watch().PointerOutside()) {
        Apply(FState.OnLook(Now(), LookOn(nullptr, 0, Now())));
        return;
    }
    Consider(FLastReporter);
}

void TControlUnit::Nudge()
{
    // Relative steps: a move of the user's that arrives meanwhile is not undone.
    const QPoint p = FPointer->Pos();
    FPointer->MoveBy(QPoint(1, 0));
    FPointer->MoveBy(QPoint(-1, 0));
    if (GazeMode()) {
        const qint64 now = Now();
        FSamples.ExpectEcho(QPoint(p.x() + 1, p.y()), now);
        FSamples.ExpectEcho(p, now);
    }
}

void TControlUnit::AwaitFreshLook(QWidget *area)
{
    if (!area)
        return;
    const TLookAnchor anchor = Anchor();
    FTargets.Hold(area, anchor);
    IEyeControl *current = FState.Current();
    if (current && FTargets.Held(current, anchor)) {
        const QPoint c = LookIn(current);
        FLastX = c.x();
        FLastY = c.y();
        Apply(FState.OnLook(Now(), LookOn(current, anchor.Id, Now(), true, Usable(current))));
    }
}

void TControlUnit::CountAfresh(IEyeControl *control)
{
    const TDwellPhase phase = FState.Phase();
    if (!control || FState.Current() != control || (phase != TDwellPhase::Counting && phase != TDwellPhase::Warning))
        return;
    const int id = GazeMode() ? FLook.Current().Id : FPointerLook;
    Apply(FState.Rearm(Now(), id, false, Usable(control)));
}

void TControlUnit::Drop(IEyeControl *control)
{
    FState.Drop(control);
    FFiring.Drop(control);
    if (FLastReporter == control)
        FLastReporter = nullptr;
    if (FLastTarget == control)
        FLastTarget = nullptr;
    if (FShownCurrent == control)
        FShownCurrent = nullptr;
    Changed();
    SyncTimers();
}

void TControlUnit::Press(IEyeControl *control)
{
    // Watch mode suspends every control but the watch buttons, as it does a dwell.
    if (WatchMode && !control->GetWatchButton())
        return;
    FFiring.PressTime = PressTime;
    FFiring.Fire(control, this, false);
}

void TControlUnit::FireAndRearm(IEyeControl *fired)
{
    qCDebug(lcDwell) << "fire" << Describe(fired);
    // Marked before the handler runs: looks during a window it shows are looks of their own.
    if (GazeMode())
        FLook.EndLook();
    Changed();
    SyncTimers();
    FFiring.PressTime = PressTime;
    const bool ran = FFiring.Fire(fired, this, true);
    // Re-arm on whichever control is current now: a modal window run by the handler may have
    // changed it, or the control may be gone. What lies under the look may have changed too
    // (a window closed, a list refilled): then it waits for a fresh look.
    IEyeControl *current = FState.Current();
    if (!current)
        return;
    const TLookAnchor anchor = Anchor();
    // A key that types a letter types it once for each look.
    if (ran && current == fired && !FFiring.Repeats(fired))
        FTargets.Hold(fired, anchor);
    const bool held = FTargets.Held(current, anchor);
    const QPoint p = current->ScreenToClient(anchor.Pos);
    FLastX = p.x();
    FLastY = p.y();
    const int id = GazeMode() ? FLook.Current().Id : ++FPointerLook;
    SyncSettings();
    Apply(FState.Rearm(Now(), id, held, Usable(current)));
}

void TControlUnit::TimerTick()
{
    SyncSettings();
    SyncSettings();
    IEyeControl *current = FState.Current();
    if (!current || Held()) {
        SyncTimers();
        return;
    }
    const qint64 now = Now();
    if (!current->IsFormActive()) {
        qCDebug(lcDwell) << "tick on an inactive window" << Describe(current);
        Apply(FState.OnTick(now, false, false));
        return;
    }
    if (GazeMode()) {
        // A pointer that went where its moves do not reach us and rests there is taken as it
        // is. Outside our windows, another program's window may lie over ours there: then
        // nothing of ours beneath is looked at, and nothing may take the focus from it.
        const QPoint raw = FPointer->Pos();
        if (raw != FLook.LastRaw() && now - FLook.LastSampleMs() >= TLookTracker::RestGapMs &&
            FSamples.Polled(raw, now) == TPointerSamples::TTaken::New) {
            Take(raw);
            if (FTargets.Watch().PointerOutside())
                Apply(FState.OnLook(now, LookOn(nullptr, 0, now)));
            else
                Consider(FLastReporter);
        }
        current = FState.Current();
        if (!current || Held()) {
            SyncTimers();
            return;
        }
    }
    const QPoint screen = GazeMode() ? Look() : FPointer->Pos();
    const bool inside = TDwellTargets::Inside(current, screen);
    // A window shown again over a control that was counting before it was hidden.
    if (inside && FState.Phase() != TDwellPhase::Away && FTargets.Held(current, Anchor())) {
        const QPoint c = current->ScreenToClient(screen);
        FLastX = c.x();
        FLastY = c.y();
        Apply(FState.OnLook(now, LookOn(current, GazeMode() ? FLook.Current().Id : FPointerLook, now, true, true)));
        return;
    }
    if (!inside || FState.Phase() == TDwellPhase::Away)
        qCDebug(lcDwell) << "tick missed on" << Describe(current) << "inside" << inside;
    Apply(FState.OnTick(now, inside, true));
}
