#pragma once

#include "TECImage.h"

// A dwell image that shows its picture 1:1 in the middle of the control, as the banner strips
// and the palette's line-width image do. Around the picture the parent's background shows.
class TECCenteredImage : public TECImage {
    Q_OBJECT
public:
    explicit TECCenteredImage(QWidget *parent = nullptr);

    // Where the picture lies in the control's client coordinates.
    QRect PictureRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};
