#pragma once

#include <QImage>
#include <QRect>

// The drawing pad's displayed image: the current picture with the raster marks on top.
// None of these functions ever touches the picture itself, so the marks never reach a saved
// file.

// Copies the pixels of source that lie inside area to the same place in target, 1:1 from the
// top-left corner; target keeps its size, and its pixels outside source stay as they are.
// Both images are QImage::Format_RGB32 (source is converted if it is not).
void DrawTopLeft(const QImage &source, QImage &target, const QRect &area);

// Draws picture 1:1 at the top-left corner of display; where display reaches beyond the
// picture it is white. A display of another size keeps its size; a null display becomes one of
// the picture's size. Display ends up in QImage::Format_RGB32.
void ShowPicture(const QImage &picture, QImage &display);
// The same, only inside area of display.
void ShowPicture(const QImage &picture, QImage &display, const QRect &area);

// Writes into the top-left area.size() pixels of part what a display showing picture with the
// given raster holds inside area: the picture 1:1, white beyond it, the marks on top. Part is
// QImage::Format_RGB32 and at least area's size; the rest of it stays as it is. Lets a repaint
// compose just the part it shows, without a displayed image of the whole pad.
void ShowPart(const QImage &picture, int raster, const QRect &area, QImage &part);

// Sets the pixels (x, y), (x + 1, y) and (x, y + 1) to black at every raster node
// x = 0, raster, 2 * raster, ... and y likewise, inside display. raster <= 0 draws nothing.
void DrawRaster(QImage &display, int raster);
// The same, only for the pixels inside area.
void DrawRaster(QImage &display, int raster, const QRect &area);
