#include "TControlUnit.h"

#include "QtPointer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPixmap>
#include <QWidget>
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

// Ids 1 to 6; the eye serves both phases of the eye style.
constexpr CursorPicture kCursorPictures[6] = {
    {":/cursors/HAND.png", 0, 0},      {":/cursors/HANDDOWN.png", 0, 0},
    {":/cursors/CROSS.png", 15, 15},   {":/cursors/CROSSLOW.png", 15, 16},
    {":/cursors/EYE.png", 15, 9},      {":/cursors/EYE.png", 15, 9},
};

} // namespace

TControlUnit::TControlUnit(std::unique_ptr<IPointer> pointer)
    : FPointer(pointer ? std::move(pointer) : std::make_unique<QtPointer>()),
      FWindowWatch([this] { return FPointer->Pos(); }, Precision)
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(&FWindowWatch);
    // A window timer is only as good as its resolution: the coarse timer fires early.
    FTimer.setTimerType(Qt::PreciseTimer);
    connect(&FTimer, &QTimer::timeout, this, &TControlUnit::TimerTick);
    InitResources();
    for (int id = 1; id <= 6; ++id) {
        const CursorPicture &c = kCursorPictures[id - 1];
        QPixmap pixmap(QString::fromLatin1(c.file));
        FCursors[id] = pixmap.isNull() ? QCursor(Qt::ArrowCursor) : QCursor(pixmap, c.hotX, c.hotY);
    }
}

TControlUnit::~TControlUnit() = default;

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
    if (id >= 1 && id <= 6)
        return FCursors[id];
    return QCursor(Qt::ArrowCursor);
}

int TControlUnit::TimerInterval() const
{
    return FTimer.isActive() ? FTimer.interval() : 0;
}

void TControlUnit::SetTimer(int interval)
{
    // Interval 0 (or less) means stopped: a running 0 ms timer would fire at every loop turn.
    if (interval <= 0) {
        FTimer.stop();
        return;
    }
    FTimer.start(interval);
}

bool TControlUnit::InHeldWindow(IEyeControl *control, QPoint screen)
{
    auto *widget = dynamic_cast<QWidget *>(control);
    return widget && FWindowWatch.Holds(widget->window(), screen);
}

void TControlUnit::Hold(IEyeControl *control, int x, int y)
{
    if (FCurrent && FCurrent != control)
        ShowNormalCursor(FCurrent, FCurrent->GetCursorStyle());
    FCurrent = control;
    SetTimer(0);
    FWarning = false;
    FHeld = true;
    FLastX = x;
    FLastY = y;
    ShowNormalCursor(control, control->GetCursorStyle());
}

void TControlUnit::ReportMove(IEyeControl *control, int x, int y)
{
    if (auto *widget = dynamic_cast<QWidget *>(control)) {
        // The user looks at one of our windows while none has the focus (another program's
        // window took it and has gone): give it back, or nothing could ever fire.
        TWindowWatch::ActivateIfNoneActive(widget);
        if (FWindowWatch.Holds(widget->window(), widget->mapToGlobal(QPoint(x, y)))) {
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

void TControlUnit::Restart(IEyeControl *control, int x, int y)
{
    if (FCurrent)
        ShowNormalCursor(FCurrent, FCurrent->GetCursorStyle());
    FCurrent = control;
    SetTimer(0);
    FWarning = false;
    FHeld = false;
    FLastX = x;
    FLastY = y;
    if (!FCurrent)
        return;
    if (WatchMode && !control->GetWatchButton()) {
        // Suspended: the control shows the eye and cannot fire until its next restart.
        ShowNormalCursor(control, ecsEye);
        return;
    }
    SetTimer(Phase1Time);
    ShowNormalCursor(FCurrent, FCurrent->GetCursorStyle());
}

void TControlUnit::Drop(IEyeControl *control)
{
    if (FCurrent != control)
        return;
    FCurrent = nullptr;
    SetTimer(0);
    FWarning = false;
    FHeld = false;
}

void TControlUnit::TimerTick()
{
    if (!FCurrent || FHeld || !FCurrent->IsFormActive())
        return;
    const QPoint screen = FPointer->Pos();
    const QPoint c = FCurrent->ScreenToClient(screen);
    const TRect r = FCurrent->GetClientRect();
    // The right and bottom edges count as inside.
    if (c.x() < 0 || c.y() < 0 || c.x() > r.Right || c.y() > r.Bottom)
        return;
    // A window shown again over a control that was counting before it was hidden.
    if (InHeldWindow(FCurrent, screen)) {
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
    // have changed it, or the control may be gone.
    if (FCurrent) {
        const QPoint p = FCurrent->ScreenToClient(FPointer->Pos());
        Restart(FCurrent, p.x(), p.y());
    }
}
