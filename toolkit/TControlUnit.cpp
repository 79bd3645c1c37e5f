#include "TControlUnit.h"

#include "QtPointer.h"
#include "SteadyClock.h"
#include "TDwellProgress.h"

#include <QApplication>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QPixmap>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdlib>

TControlUnit *ControlUnit = nullptr;

// The pictures live in a static library: naming its initialiser makes the linker keep them.
static void InitResources()
{
    Q_INIT_RESOURCE(dwellresources);
}

namespace {

struct CursorPicture {
    const char *file;
    int hotX;
    int hotY;
};

// Ids 1 to 7; the eye serves both phases of the eye style.
constexpr CursorPicture kCursorPictures[7] = {
    {":/cursors/HAND.png", 0, 0},      {":/cursors/HANDDOWN.png", 0, 0},
    {":/cursors/CROSS.png", 15, 15},   {":/cursors/CROSSLOW.png", 15, 16},
    {":/cursors/EYE.png", 15, 9},      {":/cursors/EYE.png", 15, 9},
    {":/cursors/LOOKAGAIN.png", 15, 15},
};

// What the detector decides, for finding out why a control did or did not fire on a user's
// desktop: QT_LOGGING_RULES="dwell.detector.debug=true".
Q_LOGGING_CATEGORY(lcDwell, "dwell.detector", QtWarningMsg)

// An echo of our own nudge that has not arrived by then never will.
constexpr qint64 EchoLifeMs = 300;

QWidget *AsWidget(const IEyeControl *control)
{
    return dynamic_cast<QWidget *>(const_cast<IEyeControl *>(control));
}

QString Describe(const IEyeControl *control)
{
    if (!control)
        return QStringLiteral("nothing");
    const QWidget *w = AsWidget(control);
    if (!w)
        return QStringLiteral("control");
    const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    return name + QLatin1Char('@') + QString::number(w->mapToGlobal(QPoint(0, 0)).x()) + QLatin1Char(',') +
           QString::number(w->mapToGlobal(QPoint(0, 0)).y());
}

QPoint ClientToScreen(const IEyeControl *control, int x, int y)
{
    if (QWidget *w = AsWidget(control))
        return w->mapToGlobal(QPoint(x, y));
    // Controls without a widget map by a plain offset.
    return QPoint(x, y) - control->ScreenToClient(QPoint(0, 0));
}

bool Inside(const IEyeControl *control, QPoint screen)
{
    const QPoint c = control->ScreenToClient(screen);
    const TRect r = control->GetClientRect();
    // The right and bottom edges count as inside.
    return c.x() >= 0 && c.y() >= 0 && c.x() <= r.Right && c.y() <= r.Bottom;
}

QPoint Rounded(QPointF p)
{
    return QPoint(int(std::lround(p.x())), int(std::lround(p.y())));
}

} // namespace

TControlUnit::TControlUnit(std::unique_ptr<IPointer> pointer)
    : FPointer(pointer ? std::move(pointer) : std::make_unique<QtPointer>()),
      FClock(std::make_unique<SteadyClock>()),
      FWindowWatch([this] { return Look(); }, Precision,
                   [this](QPoint screen, QObject *receiver, quint64) {
                       // A stand-in detector (tests) takes the moves only while it is the process's.
                       if (ControlUnit == this)
                           PointerSample(screen, receiver);
                   })
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(&FWindowWatch);
    // A window timer is only as good as its resolution: the coarse timer fires early.
    FTimer.setTimerType(Qt::PreciseTimer);
    connect(&FTimer, &QTimer::timeout, this, &TControlUnit::TimerTick);
    FSettleTimer.setSingleShot(true);
    FSettleTimer.setTimerType(Qt::PreciseTimer);
    connect(&FSettleTimer, &QTimer::timeout, this, &TControlUnit::Settle);
    InitResources();
    for (int id = 1; id <= 7; ++id) {
        const CursorPicture &c = kCursorPictures[id - 1];
        QPixmap pixmap(QString::fromLatin1(c.file));
        FCursors[id] = pixmap.isNull() ? QCursor(Qt::ArrowCursor) : QCursor(pixmap, c.hotX, c.hotY);
    }
}

TControlUnit::~TControlUnit()
{
    delete FProgress.data();
}

void TControlUnit::FollowProgress()
{
    if (!FShowProgress)
        return;
    if (!FProgress)
        FProgress = new TDwellProgress(this);
    FProgress->Follow();
}

int StyleCursorId(TECCursorStyle style, bool warning)
{
    int id = style == ecsCross ? crStareCross : style == ecsEye ? crStareEye : crStareHand;
    return warning ? id + 1 : id;
}

void ShowStyleCursor(IEyeControl *control, TECCursorStyle style, bool warning)
{
    control->ChangeCursor(StyleCursorId(style, warning));
}

void ShowNormalCursor(IEyeControl *control, TECCursorStyle style)
{
    ShowStyleCursor(control, style, false);
}

QCursor TControlUnit::StareCursor(int id) const
{
    if (id >= 1 && id <= 7)
        return FCursors[id];
    return QCursor(Qt::ArrowCursor);
}

void TControlUnit::SetGazeFilter(double minCutoff, double beta)
{
    FFilter.MinCutoff = std::max(0.0, minCutoff);
    FFilter.Beta = std::max(0.0, beta);
    FFilter.Clear();
    FAwaySince = -1;
    FMissedTick = false;
    FSaved = {};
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

QPoint TControlUnit::Look() const
{
    if (GazeMode() && FFilter.HasPosition())
        return Rounded(FFilter.Position());
    return FPointer->Pos();
}

QPoint TControlUnit::LookIn(const IEyeControl *control) const
{
    return control->ScreenToClient(Look());
}

int TControlUnit::TimerInterval() const
{
    return FTimer.isActive() ? FTimer.interval() : 0;
}

double TControlUnit::Progress() const
{
    if (!FCurrent || FHeld || TimerInterval() == 0 || FAwaySince >= 0)
        return -1;
    const int total = Phase1Time + std::max(0, Phase2Time);
    if (total <= 0)
        return -1;
    return std::clamp(double(Now() - FCountStart) / total, 0.0, 1.0);
}

void TControlUnit::SetTimer(int interval)
{
    // Interval 0 (or less) means stopped: a running 0 ms timer would fire at every loop turn.
    if (interval <= 0) {
        FTimer.stop();
        return;
    }
    FTimer.start(interval);
    FTimerDue = Now() + interval;
}

bool TControlUnit::InHeldArea(IEyeControl *control, QPoint look)
{
    QWidget *widget = AsWidget(control);
    return widget && FWindowWatch.Holds(widget, look);
}

void TControlUnit::Hold(IEyeControl *control, int x, int y)
{
    if (FCurrent && FCurrent != control)
        ShowNormalCursor(FCurrent, FCurrent->GetCursorStyle());
    qCDebug(lcDwell) << "hold" << Describe(control);
    FCurrent = control;
    SetTimer(0);
    FWarning = false;
    FHeld = true;
    FLastX = x;
    FLastY = y;
    FAwaySince = -1;
    FMissedTick = false;
    control->ChangeCursor(crStareLookAgain);
    FollowProgress();
}

void TControlUnit::TakeFocusBack(IEyeControl *control, QPoint look)
{
    // The user looks at one of our windows while none has the focus (another program's
    // window took it and has gone): give it back, or nothing could ever fire. What the user
    // sees there now was under that window a moment ago.
    if (QWidget *widget = AsWidget(control))
        if (QWidget *window = TWindowWatch::ActivateIfNoneActive(widget)) {
            qCDebug(lcDwell) << "activate" << window->windowTitle();
            FWindowWatch.HoldArea(window, look);
        }
}

bool TControlUnit::NearAnchor(QPoint c, QPointF anchor) const
{
    const double radius = GazeRadiusFactor * Precision;
    return std::abs(c.x() - anchor.x()) <= radius && std::abs(c.y() - anchor.y()) <= radius;
}

void TControlUnit::ReportMove(IEyeControl *control, int x, int y)
{
    if (!GazeMode()) {
        ClassicReport(control, x, y);
        return;
    }
    const QPoint raw = ClientToScreen(control, x, y);
    FLastReporter = control;
    const TPending pending = FPending;
    FPending = TPending::None;
    // The window watch took this move on its way here already.
    if (pending == TPending::Echo && raw == FPendingRaw)
        return;
    if (!(pending == TPending::Sample && raw == FPendingRaw) && !Sample(raw))
        return;
    Consider(control, FFilter.WasReset() || FSampleSettled);
}

void TControlUnit::ClassicReport(IEyeControl *control, int x, int y)
{
    FLastRaw = ClientToScreen(control, x, y);
    if (QWidget *widget = AsWidget(control)) {
        TakeFocusBack(control, FLastRaw);
        // Leaving a control that waits for a fresh look and coming back is one.
        if (FHeld && FCurrent && FCurrent != control)
            if (QWidget *held = AsWidget(FCurrent))
                FWindowWatch.Release(held);
        if (FWindowWatch.Holds(widget, FLastRaw)) {
            Hold(control, x, y);
            return;
        }
    }
    const int dx = std::abs(x - FLastX);
    const int dy = std::abs(y - FLastY);
    const bool restart = FHeld || control != FCurrent || (FCurrent->GetCheckHorizontal() && dx > Precision) ||
                         dy > Precision;
    if (!restart) {
        // The reference follows every report, so the precision bounds the step, not the drift.
        FLastX = x;
        FLastY = y;
        return;
    }
    Restart(control, x, y);
}

void TControlUnit::PointerSample(QPoint screen, QObject *receiver)
{
    if (!GazeMode()) {
        FWindowWatch.LookAt(screen);
        return;
    }
    const bool taken = Sample(screen);
    FPending = taken ? TPending::Sample : TPending::Echo;
    FPendingRaw = screen;
    // A dwell control reports the move itself, right after this.
    if (!taken || (receiver && dynamic_cast<IEyeControl *>(receiver)))
        return;
    Consider(nullptr, FFilter.WasReset() || FSampleSettled);
}

bool TControlUnit::Sample(QPoint raw)
{
    const qint64 now = Now();
    while (!FEchoes.empty() && now - FEchoes.front().second > EchoLifeMs)
        FEchoes.pop_front();
    const auto echo = std::find_if(FEchoes.begin(), FEchoes.end(), [&](const auto &e) { return e.first == raw; });
    if (echo != FEchoes.end()) {
        FEchoes.erase(echo);
        return false;
    }
    const QPoint before = FFilter.HasPosition() ? Rounded(FFilter.Position()) : raw;
    const bool moved = raw != FLastRaw;
    // A fixation scatters as far as a look's noise reaches.
    FFilter.FixationRadius = GazeRadiusFactor * Precision;
    FFilter.Filter(raw, now);
    FLastRaw = raw;
    const QPoint look = Rounded(FFilter.Position());
    FSampleSettled = std::max(std::abs(look.x() - before.x()), std::abs(look.y() - before.y())) <= Precision;
    // A pointer that stops while the look is still on its way is taken as it is once it rests.
    if (moved && look != raw) {
        FSettleTimer.start(int(TGazeFilter::RestGapMs));
        FSettleDue = now + TGazeFilter::RestGapMs;
    } else if (look == raw) {
        FSettleTimer.stop();
    }
    // The control a glance left, while it may still come back to it.
    if (FSaved.Control && now - FSaved.LeftAt > GlanceMs + LookReturnMs)
        FSaved = {};
    IEyeControl *home = FSaved.Control ? FSaved.Control : FAwaySince >= 0 ? FCurrent : nullptr;
    if (home && Inside(home, raw)) {
        if (FRawBackAt < 0)
            FRawBackAt = now;
    } else {
        FRawBackAt = -1;
    }
    FWindowWatch.LookAt(look);
    return true;
}

void TControlUnit::Settle()
{
    FSettleTimer.stop();
    if (!GazeMode() || !FFilter.HasPosition())
        return;
    // A pointer that stopped after a fixation (the tracker lost the eyes) is left at one noisy
    // sample of it: the look stays where the fixation was. One that stopped after a move is
    // taken where it stopped.
    const std::optional<QPointF> fixation = FFilter.Fixation();
    const QPoint rest = fixation ? Rounded(*fixation) : FFilter.Raw().toPoint();
    if (Rounded(FFilter.Position()) == rest)
        return;
    qCDebug(lcDwell) << "settle at" << rest << (fixation ? "fixation" : "raw") << "outside"
                     << FWindowWatch.PointerOutside();
    if (fixation)
        FFilter.SettleAt(*fixation);
    else
        FFilter.Reset(FFilter.Raw(), Now());
    FWindowWatch.LookAt(rest);
    // The moves may have stopped because another program's window came up under the pointer:
    // nothing of ours beneath is looked at then. Whether one of ours is active says nothing
    // here: between one of our windows closing and the next being activated none is.
    if (FWindowWatch.PointerOutside()) {
        BeginAway(Now());
        return;
    }
    Consider(FLastReporter, true);
}

void TControlUnit::Nudge()
{
    // Relative steps: a move of the user's that arrives meanwhile is not undone.
    const QPoint p = FPointer->Pos();
    FPointer->MoveBy(QPoint(1, 0));
    FPointer->MoveBy(QPoint(-1, 0));
    if (GazeMode()) {
        const qint64 now = Now();
        FEchoes.emplace_back(QPoint(p.x() + 1, p.y()), now);
        FEchoes.emplace_back(p, now);
    }
}

void TControlUnit::AwaitFreshLook(QWidget *area)
{
    if (!area)
        return;
    const QPoint look = Look();
    FWindowWatch.HoldArea(area, look);
    if (FCurrent && InHeldArea(FCurrent, look))
        Hold(FCurrent, LookIn(FCurrent).x(), LookIn(FCurrent).y());
}

IEyeControl *TControlUnit::HitTarget(IEyeControl *reporter, QPoint look) const
{
    const bool fake = (reporter && !AsWidget(reporter)) || (!reporter && FCurrent && !AsWidget(FCurrent));
    if (fake) {
        // Controls without a widget (tests): the current one while the look is on it, else
        // the reporter.
        if (FCurrent && !AsWidget(FCurrent) && Inside(FCurrent, look))
            return FCurrent;
        if (reporter && Inside(reporter, look))
            return reporter;
        return nullptr;
    }
    // The dwell control at the look in the topmost of our windows there: a modal window lies
    // above the others, the active one above the rest.
    const QWidget *candidates[] = {QApplication::activeModalWidget(), QApplication::activeWindow(),
                                   reporter ? AsWidget(reporter)->window() : nullptr,
                                   FCurrent && AsWidget(FCurrent) ? AsWidget(FCurrent)->window() : nullptr};
    for (const QWidget *window : candidates) {
        if (!window || !window->isVisible() || !window->geometry().contains(look))
            continue;
        const QWidget *w = window->childAt(window->mapFromGlobal(look));
        for (; w; w = w->parentWidget()) {
            if (auto *control = dynamic_cast<IEyeControl *>(const_cast<QWidget *>(w)))
                return control;
            if (w == window)
                break;
        }
        if (auto *control = dynamic_cast<IEyeControl *>(const_cast<QWidget *>(window)))
            return control;
        return nullptr;
    }
    return nullptr;
}

void TControlUnit::BeginAway(qint64 now)
{
    if (FCurrent && !FHeld && FAwaySince < 0) {
        qCDebug(lcDwell) << "away from" << Describe(FCurrent);
        FAwaySince = now;
    }
}

void TControlUnit::Consider(IEyeControl *reporter, bool settled)
{
    const qint64 now = Now();
    const QPoint look = Look();
    // A look on its way decides nothing: it may come back to where it was.
    if (!settled) {
        BeginAway(now);
        return;
    }
    IEyeControl *target = HitTarget(reporter, look);
    qCDebug(lcDwell) << "look" << look << "on" << Describe(target);
    if (target)
        TakeFocusBack(target, look);
    // Leaving a control that waits for a fresh look and coming back is one.
    if (FHeld && FCurrent && target != FCurrent)
        if (QWidget *held = AsWidget(FCurrent))
            FWindowWatch.Release(held);
    if (!target) {
        BeginAway(now);
        return;
    }
    const QPoint c = target->ScreenToClient(look);
    if (InHeldArea(target, look)) {
        Hold(target, c.x(), c.y());
        return;
    }
    if (target == FCurrent && !FHeld) {
        const bool still = NearAnchor(c, FAnchor);
        if (FAwaySince >= 0) {
            // Back from a glance: the dwell goes on if the look came back soon to where it was.
            const bool glance = AwayLength(FAwaySince, now) <= GlanceMs;
            if (glance && !still && LookReturning(now))
                return;
            FAwaySince = -1;
            if (!(glance && still)) {
                Restart(target, c.x(), c.y());
                return;
            }
            FLastX = c.x();
            FLastY = c.y();
            FAnchorMs = now;
            if (FMissedTick) {
                FMissedTick = false;
                SetTimer(1);
            }
            return;
        }
        if (!still) {
            Restart(target, c.x(), c.y());
            return;
        }
        FLastX = c.x();
        FLastY = c.y();
        // The place of the dwell follows a slow drift of the look.
        const double follow = std::min(1.0, double(now - FAnchorMs) / AnchorFollowMs);
        FAnchor += (QPointF(c) - FAnchor) * follow;
        FAnchorMs = now;
        return;
    }
    if (FSaved.Control == target && AwayLength(FSaved.LeftAt, now) <= GlanceMs) {
        if (NearAnchor(c, FSaved.Anchor)) {
            Resume(FSaved, c.x(), c.y());
            return;
        }
        if (LookReturning(now))
            return;
    }
    Restart(target, c.x(), c.y());
}

void TControlUnit::Resume(const TSaved &saved, int x, int y)
{
    const qint64 now = Now();
    if (FCurrent && FCurrent != saved.Control)
        ShowNormalCursor(FCurrent, FCurrent->GetCursorStyle());
    FCurrent = saved.Control;
    FHeld = false;
    FWarning = saved.Warning;
    FLastX = x;
    FLastY = y;
    FAnchor = saved.Anchor;
    FAnchorMs = now;
    FAwaySince = -1;
    FMissedTick = false;
    // The dwell stood still while the look was away, and went on once the pointer was back.
    const qint64 back = FRawBackAt >= 0 ? FRawBackAt : now;
    FCountStart = saved.CountStart + (back - saved.LeftAt);
    SetTimer(int(std::max<qint64>(1, saved.Remaining - (now - back))));
    ShowStyleCursor(FCurrent, FCurrent->GetCursorStyle(), FWarning);
    FSaved = {};
    FollowProgress();
}

void TControlUnit::Restart(IEyeControl *control, int x, int y)
{
    const qint64 now = Now();
    if (GazeMode() && FCurrent && FCurrent != control && !FHeld && TimerInterval() > 0) {
        // Kept for a look that comes back within a glance.
        const qint64 leftAt = FAwaySince >= 0 ? FAwaySince : now;
        FSaved = {FCurrent, leftAt, FMissedTick ? 1 : std::max<qint64>(1, FTimerDue - leftAt), FCountStart,
                  FWarning, FLastX, FLastY, FAnchor};
    }
    qCDebug(lcDwell) << "restart on" << Describe(control);
    if (FCurrent)
        ShowNormalCursor(FCurrent, FCurrent->GetCursorStyle());
    FCurrent = control;
    SetTimer(0);
    FWarning = false;
    FHeld = false;
    FAwaySince = -1;
    FMissedTick = false;
    FLastX = x;
    FLastY = y;
    FAnchor = QPointF(x, y);
    FAnchorMs = now;
    if (!FCurrent)
        return;
    if (WatchMode && !control->GetWatchButton()) {
        // Suspended: the control shows the eye and cannot fire until its next restart.
        ShowNormalCursor(control, ecsEye);
        FollowProgress();
        return;
    }
    SetTimer(Phase1Time);
    FCountStart = now;
    ShowNormalCursor(FCurrent, FCurrent->GetCursorStyle());
    FollowProgress();
}

void TControlUnit::Drop(IEyeControl *control)
{
    if (FSaved.Control == control)
        FSaved = {};
    if (FLastReporter == control)
        FLastReporter = nullptr;
    if (FCurrent != control)
        return;
    FCurrent = nullptr;
    SetTimer(0);
    FWarning = false;
    FHeld = false;
    FAwaySince = -1;
    FMissedTick = false;
    FollowProgress();
}

void TControlUnit::TimerTick()
{
    if (!FCurrent || FHeld)
        return;
    // The timer goes on at its interval whatever this tick does.
    FTimerDue = Now() + TimerInterval();
    if (!FCurrent->IsFormActive()) {
        qCDebug(lcDwell) << "tick on an inactive window" << Describe(FCurrent);
        return;
    }
    if (GazeMode()) {
        // A pointer that went where its moves do not reach us and rests there is taken as it
        // is. Outside our windows, another program's window may lie over ours there: then
        // nothing of ours beneath is looked at, and nothing may take the focus from it.
        const QPoint raw = FPointer->Pos();
        if (raw != FLastRaw && Now() - FFilter.LastSampleMs() >= TGazeFilter::RestGapMs && Sample(raw)) {
            if (FWindowWatch.PointerOutside())
                BeginAway(Now());
            else
                Consider(FLastReporter, true);
        }
        if (!FCurrent || FHeld)
            return;
    }
    const QPoint screen = GazeMode() ? Look() : FPointer->Pos();
    const QPoint c = FCurrent->ScreenToClient(screen);
    const TRect r = FCurrent->GetClientRect();
    // The right and bottom edges count as inside.
    const bool inside = c.x() >= 0 && c.y() >= 0 && c.x() <= r.Right && c.y() <= r.Bottom;
    if (GazeMode() && (!inside || FAwaySince >= 0)) {
        // The look is away or on its way: the tick is taken as soon as it is back, and no
        // sooner than the phase would have ended.
        qCDebug(lcDwell) << "tick missed on" << Describe(FCurrent) << "inside" << inside;
        FMissedTick = true;
        const int phase = FWarning ? Phase2Time : Phase1Time;
        if (TimerInterval() < phase)
            SetTimer(phase);
        return;
    }
    if (!inside)
        return;
    // A window shown again over a control that was counting before it was hidden.
    if (InHeldArea(FCurrent, screen)) {
        Hold(FCurrent, c.x(), c.y());
        return;
    }

    if (!FWarning && Phase2Time > 0) {
        SetTimer(Phase2Time);
        FWarning = true;
        ShowStyleCursor(FCurrent, FCurrent->GetCursorStyle(), true);
        return;
    }

    SetTimer(0);
    FWarning = false;
    IEyeControl *fired = FCurrent;
    qCDebug(lcDwell) << "fire" << Describe(fired);
    FollowProgress();
    fired->ShowPressed(true);
    if (PressTime > 0) {
        // The press is shown while no user input is handled, so nothing else can fire.
        QEventLoop pause;
        QTimer::singleShot(PressTime, Qt::PreciseTimer, &pause, &QEventLoop::quit);
        pause.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // The control may have been destroyed while the press was shown.
    if (FCurrent == fired) {
        fired->ShowPressed(false);
        ShowStyleCursor(fired, fired->GetCursorStyle(), false);
        if (TNotifyEvent onStare = fired->GetOnStare())
            onStare(this);
    }

    // Re-arm on whichever control is current now: a modal window run by the handler may
    // have changed it, or the control may be gone. What lies under the look may have changed
    // too (a window closed, a list refilled): then it waits for a fresh look.
    if (FCurrent) {
        const QPoint look = GazeMode() ? Look() : FPointer->Pos();
        const QPoint p = FCurrent->ScreenToClient(look);
        if (InHeldArea(FCurrent, look))
            Hold(FCurrent, p.x(), p.y());
        else
            Restart(FCurrent, p.x(), p.y());
    }
}
