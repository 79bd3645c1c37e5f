#pragma once

#include <QPoint>
#include <functional>

class QObject;

// The pair of dwell cursors (normal, warning) a control shows.
enum TECCursorStyle : int { ecsHand = 0, ecsCross = 1, ecsEye = 2 };

// Handler fired on a completed dwell or a click; the sender is the detector on a dwell
// and the control on a click.
using TNotifyEvent = std::function<void(QObject *Sender)>;

// Client rectangle with inclusive right and bottom edges as the detector needs them:
// for the toolkit's controls left 0, top 0, right = width, bottom = height.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

// How the dwell detector talks to every dwell-aware control. Controls stay owned by their
// windows; the detector never owns them.
class IEyeControl {
public:
    virtual QPoint ScreenToClient(QPoint screen) const = 0;
    virtual TRect GetClientRect() const = 0;
    virtual bool GetCheckHorizontal() const = 0;
    virtual bool IsFormActive() const = 0;
    virtual void ChangeCursor(int cursor) = 0;
    virtual void ShowPressed(bool pressed) = 0;
    virtual void SetOnStare(TNotifyEvent event) = 0;
    virtual TNotifyEvent GetOnStare() const = 0;
    virtual TECCursorStyle GetCursorStyle() const = 0;
    virtual void SetWatchButton(bool value) = 0;
    virtual bool GetWatchButton() const = 0;

protected:
    ~IEyeControl() = default;
};
