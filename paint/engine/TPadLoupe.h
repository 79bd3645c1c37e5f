#pragma once

#include "TLoupeGeometry.h"

#include <QImage>
#include <QWidget>
#include <functional>

// The live loupe of the drawing pad: a magnified view of what the pad shows (picture,
// rubber band and raster marks) around the look, with a crosshair on the pixel where a dwell
// would place the point. It lies over the pad beside the look and lets every pointer event
// through, so the pad goes on counting the dwell wherever the look is, and the dwell detector
// never takes it for something to look at. Where it stands and what a look in it chooses is
// TLoupeGeometry's.
class TPadLoupe : public QWidget {
    Q_OBJECT
public:
    // What the pad shows of an area of itself (picture, band and marks).
    using TShownPart = std::function<QImage(const QRect &)>;
    // pad: the widget it lies over and magnifies; shownPart: what the pad shows of an area;
    // pointHere: where a dwell now would place the point, in picture coordinates.
    TPadLoupe(QWidget *pad, TShownPart shownPart, std::function<QPoint()> pointHere, int zoom, int gap);

    // Screen pixels along the loupe's side it aims at.
    static constexpr int WantedSide = 256;

    int Zoom() const { return FGeometry.Zoom(); }
    // The look is at `look` (pad coordinates) at `now` (ms), resting in fixation `lookId` or
    // moving; area: the part of the pad the user sees.
    void Follow(QPoint look, bool resting, int lookId, qint64 now, QRect area);
    void Close();
    bool IsOpen() const { return FGeometry.IsOpen(); }
    bool LookInside() const { return FGeometry.LookInside(); }
    // The point a look inside the loupe chooses; the anchor otherwise.
    QPoint Point() const { return FGeometry.Point(); }
    const TLoupeGeometry &Geometry() const { return FGeometry; }
    // The displayed image changed: shows it afresh.
    void Refresh();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void DrawCrosshair(class QPainter &p, QPoint at) const;

    TShownPart FShownPart;
    std::function<QPoint()> FPointHere;
    TLoupeGeometry FGeometry;
};
