#pragma once

#include <QImage>
#include <QWidget>

// The surface a video is shown on: the current picture, scaled to fill the area, on black.
class TVideoArea : public QWidget {
    Q_OBJECT
public:
    explicit TVideoArea(QWidget *parent = nullptr);

    void SetFrame(const QImage &frame);
    const QImage &Frame() const { return FFrame; }
    void Clear();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage FFrame;
};
