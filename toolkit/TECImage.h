#pragma once

#include "IEyeControl.h"

#include <QImage>
#include <QWidget>

// A picture that fires its OnStare when the pointer rests on it or when it is clicked.
class TECImage : public QWidget, public IEyeControl {
    Q_OBJECT
public:
    explicit TECImage(QWidget *parent = nullptr);
    ~TECImage() override;

    // The shown picture; draw on it with a QPainter and call update().
    QImage &Picture() { return FPicture; }
    const QImage &Picture() const { return FPicture; }
    void SetPicture(const QImage &picture);
    // Scale the picture to the control's size instead of drawing it 1:1 at the top left.
    bool Stretch = false;

    // Fired on a dwell (sender: the detector) and on a click (sender: the image). Defaults
    // to the image's own Stare.
    TNotifyEvent OnStare;
    // Click handler; defaults to EyeClick. A window that sets it replaces the click action.
    TNotifyEvent OnClick;
    bool CheckHorizontal = false;
    bool WatchButton = false;
    // What a dwell does depends on where on the image it rests (the picture, a palette):
    // assistive technology is offered no press, which has no place.
    bool PickByPlace = false;

    TECCursorStyle CursorStyle() const { return FCursorStyle; }
    // Shows the new style's normal cursor at once.
    void SetCursorStyle(TECCursorStyle style);
    int CursorId() const { return FCursorId; }

    virtual void EyeMouseMove(Qt::KeyboardModifiers shift, int x, int y);
    virtual void Stare(QObject *sender);
    void EyeClick(QObject *sender);

    QPoint ScreenToClient(QPoint screen) const override;
    TRect GetClientRect() const override;
    bool GetCheckHorizontal() const override { return CheckHorizontal; }
    bool IsFormActive() const override;
    void ChangeCursor(int cursor) override;
    void ShowPressed(bool) override {}
    void SetOnStare(TNotifyEvent event) override { OnStare = std::move(event); }
    TNotifyEvent GetOnStare() const override { return OnStare; }
    TECCursorStyle GetCursorStyle() const override { return FCursorStyle; }
    void SetWatchButton(bool value) override { WatchButton = value; }
    bool GetWatchButton() const override { return WatchButton; }

protected:
    // The client rectangle the detector tests against; subclasses may narrow it.
    virtual TRect ClientRect() const;

    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QImage FPicture;
    TECCursorStyle FCursorStyle = ecsHand;
    int FCursorId = 0;
    bool FPressed = false;
};
