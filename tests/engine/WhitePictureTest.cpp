// The white pictures documents start from: the one made ahead is handed out once, and only
// where its size is the one asked for.
#include "TPaintDocument.h"
#include "TWhitePicture.h"

#include <gtest/gtest.h>

namespace {

bool AllWhite(const QImage &picture)
{
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != 0xFFFFFFFFu)
                return false;
    return true;
}

TEST(WhitePicture, ThePreparedPictureIsHandedOutOnceAndOnlyInItsSize)
{
    TWhitePicture::Prepare(QSize(300, 200));
    // A later preparation changes nothing: the first one is the program's.
    TWhitePicture::Prepare(QSize(30, 20));
    TPaintDocument first(QSize(300, 200));
    QImage &picture = first.Picture();
    ASSERT_EQ(picture.size(), QSize(300, 200));
    EXPECT_EQ(picture.format(), QImage::Format_RGB32);
    EXPECT_TRUE(AllWhite(picture));

    // Handed out once: the next document of that size has pixels of its own.
    TPaintDocument second(QSize(300, 200));
    picture.setPixel(5, 5, 0xFF000000u);
    EXPECT_NE(first.Picture().constBits(), second.Picture().constBits());
    EXPECT_TRUE(AllWhite(second.Picture()));
}

TEST(WhitePicture, APreparedPictureOfAnotherSizeIsNotUsed)
{
    TWhitePicture::Prepare(QSize(64, 48));
    for (QSize size : {QSize(800, 600), QSize(64, 48), QSize(1, 1)}) {
        SCOPED_TRACE(size.width());
        const QImage picture = TWhitePicture::Take(size);
        EXPECT_EQ(picture.size(), size);
        EXPECT_TRUE(AllWhite(picture));
    }
}

} // namespace
