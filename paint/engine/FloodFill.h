#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

// Fills the 4-connected area around start whose pixels have exactly the colour of the start
// pixel with fill. image must be QImage::Format_RGB32 (or another 32-bit format: pixels are
// compared as whole 32-bit values). A start outside the image, or a fill equal to the start
// colour, changes nothing.
//
// Returns the box of the pixels it filled (empty when none).
QRect FloodFill(QImage &image, QPoint start, QRgb fill);
