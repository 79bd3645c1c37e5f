#pragma once

#include "IEyeControl.h"

#include <QPointer>
#include <QToolButton>

// A push button that fires its OnStare when the pointer rests on it or when it is clicked
// (clicks only while the settings' IgnoreClicks is off).
// Buttons of one parent with the same group index form an exclusive group with one button down.
class TECButton : public QToolButton, public IEyeControl {
    Q_OBJECT
public:
    explicit TECButton(QWidget *parent = nullptr);
    ~TECButton() override;

    // Fired on a dwell (sender: the detector) and on a click outside watch mode (sender: the button).
    TNotifyEvent OnStare;
    // Click handler; defaults to EyeClick. A window that sets it replaces the click action.
    TNotifyEvent OnClick;
    bool WatchButton = false;
    TECCursorStyle CursorStyle = ecsHand;

    // 0: not grouped. Otherwise the button joins the exclusive group of that index in its parent.
    void SetGroupIndex(int index);
    int GroupIndex() const { return FGroupIndex; }
    bool Down() const { return isChecked(); }
    void SetDown(bool down);
    int CursorId() const { return FCursorId; }
    // The red press rectangle while it is shown, else null.
    QWidget *PressOverlay() const { return FPressOverlay.data(); }

    virtual void EyeMouseMove(Qt::KeyboardModifiers shift, int x, int y);
    void EyeClick(QObject *sender);

    QPoint ScreenToClient(QPoint screen) const override;
    TRect GetClientRect() const override;
    bool GetCheckHorizontal() const override { return false; }
    bool IsFormActive() const override;
    void ChangeCursor(int cursor) override;
    void ShowPressed(bool pressed) override;
    void SetOnStare(TNotifyEvent event) override { OnStare = std::move(event); }
    TNotifyEvent GetOnStare() const override { return OnStare; }
    TECCursorStyle GetCursorStyle() const override { return CursorStyle; }
    void SetWatchButton(bool value) override { WatchButton = value; }
    bool GetWatchButton() const override { return WatchButton; }

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    // Swallowed when the settings say clicks fire nothing: neither fired nor pressed down.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QPointer<QWidget> FPressOverlay;
    int FGroupIndex = 0;
    int FCursorId = 0;
};
