#pragma once

#include <QImage>

// The drawing pad's displayed image: the current picture with the raster marks on top.
// Neither function ever touches the picture itself, so the marks never reach a saved file.

// Draws picture 1:1 at the top-left corner of display. A display of the same size gets one
// plain copy into its own buffer (no reallocation, no sharing with the picture); one of
// another size keeps its size and takes the overlapping part. A null display becomes a copy
// of the picture's size. display ends up in QImage::Format_RGB32.
void ShowPicture(const QImage &picture, QImage &display);

// Sets the pixels (x, y), (x + 1, y) and (x, y + 1) to black at every raster node
// x = 0, raster, 2 * raster, ... and y likewise, inside display. raster <= 0 draws nothing.
void DrawRaster(QImage &display, int raster);
