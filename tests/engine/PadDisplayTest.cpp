// The pad's displayed image: the picture copied 1:1 with the raster marks over it.
#include "PadDisplay.h"

#include <QImage>
#include <gtest/gtest.h>

#include <random>

namespace {

QImage White(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(0xFFFFFFFFu);
    return image;
}

int BlackPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == 0xFF000000u;
    return count;
}

TEST(PadDisplay, RasterMarksSitAtEveryNodeInsideThePad)
{
    QImage display = White(800, 600);
    DrawRaster(display, 15);
    // 54 x 40 nodes of three pixels each.
    EXPECT_EQ(BlackPixels(display), 54 * 40 * 3);
    for (QPoint p : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(0, 15), QPoint(795, 585), QPoint(796, 585),
                     QPoint(795, 586)})
        EXPECT_EQ(display.pixel(p), 0xFF000000u) << p.x() << "," << p.y();
    for (QPoint p : {QPoint(1, 1), QPoint(2, 0), QPoint(799, 599), QPoint(796, 586)})
        EXPECT_EQ(display.pixel(p), 0xFFFFFFFFu) << p.x() << "," << p.y();

    // Nodes on the last row and column draw what fits.
    QImage edge = White(31, 31);
    DrawRaster(edge, 15);
    EXPECT_EQ(BlackPixels(edge), 9 * 3 - 3 - 3); // no (31, y) and no (x, 31)
    EXPECT_EQ(edge.pixel(30, 30), 0xFF000000u);
}

TEST(PadDisplay, NoRasterAtZeroOrBelow)
{
    for (int raster : {0, -5}) {
        QImage display = White(100, 100);
        DrawRaster(display, raster);
        EXPECT_EQ(BlackPixels(display), 0);
    }
}

TEST(PadDisplay, ShowPictureCopiesWithoutSharingSoMarksNeverReachThePicture)
{
    QImage picture = White(200, 100);
    picture.setPixel(10, 10, 0xFF123456u);
    QImage display = White(200, 100);
    const uchar *buffer = display.constBits();
    ShowPicture(picture, display);
    EXPECT_EQ(display.constBits(), buffer); // drawn into its own buffer
    EXPECT_TRUE(display == picture);
    DrawRaster(display, 15);
    EXPECT_EQ(BlackPixels(picture), 0);

    // A display of another size keeps its size and takes the overlapping part; beyond the
    // picture it is white, whatever it showed before.
    QImage tall(50, 300, QImage::Format_RGB32);
    tall.fill(0xFF00FF00u);
    ShowPicture(picture, tall);
    EXPECT_EQ(tall.size(), QSize(50, 300));
    EXPECT_EQ(tall.pixel(10, 10), 0xFF123456u);
    EXPECT_EQ(tall.pixel(10, 200), 0xFFFFFFFFu);
    EXPECT_EQ(tall.pixel(49, 99), 0xFFFFFFFFu);
}

// Bringing the display up to date part by part must give what one whole update gives, and
// touch nothing outside the parts.
TEST(PadDisplay, UpdatesOfAnAreaMatchTheWholeUpdateThereAndNothingElse)
{
    QImage picture(90, 70, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, 0xFF000000u | uint(x * 2654435761u + y * 40503u) >> 8);
    const QImage stale = [] {
        QImage image(120, 80, QImage::Format_RGB32);
        image.fill(0xFF00FF00u);
        return image;
    }();
    std::mt19937 random(3);
    for (int raster : {1, 2, 3, 15, 0}) {
        QImage whole = stale.copy();
        ShowPicture(picture, whole);
        DrawRaster(whole, raster);
        for (int i = 0; i < 40; ++i) {
            const QRect area(int(random() % 130) - 5, int(random() % 90) - 5, int(random() % 40), int(random() % 40));
            QImage part = stale.copy();
            ShowPicture(picture, part, area);
            DrawRaster(part, raster, area);
            for (int y = 0; y < part.height(); ++y)
                for (int x = 0; x < part.width(); ++x) {
                    const QRgb want = area.contains(x, y) ? whole.pixel(x, y) : stale.pixel(x, y);
                    ASSERT_EQ(part.pixel(x, y), want) << "raster " << raster << " area " << area.x() << ","
                                                      << area.y() << " " << area.width() << "x" << area.height()
                                                      << " at " << x << "," << y;
                }
        }
    }
}

// A part composed on its own, as a repaint composes it, holds what the whole display holds
// there: inside the picture, across its right and bottom edges, beyond it, on and off the
// raster rows, for pictures narrower and wider than the display; pixels of the part beyond the
// area's size stay as they were.
TEST(PadDisplay, APartComposedAloneMatchesTheWholeDisplayThere)
{
    const QSize display(120, 80);
    const QRect areas[] = {{0, 0, 120, 80}, {10, 10, 30, 20}, {80, 60, 40, 20}, {85, 5, 10, 70},
                           {100, 65, 20, 15}, {15, 15, 1, 1}, {16, 16, 1, 1}, {0, 30, 120, 2}, {119, 79, 1, 1}};
    for (QSize pictureSize : {QSize(90, 70), QSize(150, 100), QSize(120, 80)}) {
        QImage picture(pictureSize, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, 0xFF000000u | uint(x * 2654435761u + y * 40503u) >> 8);
        for (int raster : {0, 1, 2, 15}) {
            QImage whole(display, QImage::Format_RGB32);
            ShowPicture(picture, whole);
            DrawRaster(whole, raster);
            for (const QRect &area : areas) {
                SCOPED_TRACE(testing::Message() << "picture " << pictureSize.width() << "x" << pictureSize.height()
                                                << ", raster " << raster << ", area " << area.x() << "," << area.y()
                                                << " " << area.width() << "x" << area.height());
                QImage part(area.width() + 3, area.height() + 2, QImage::Format_RGB32);
                part.fill(0xFF00FF00u);
                ShowPart(picture, raster, area, part);
                EXPECT_TRUE(part.copy(0, 0, area.width(), area.height()) == whole.copy(area));
                EXPECT_EQ(part.pixel(area.width() + 2, area.height() + 1), 0xFF00FF00u);
                EXPECT_EQ(part.pixel(area.width(), 0), 0xFF00FF00u);
            }
        }
    }
}

} // namespace
