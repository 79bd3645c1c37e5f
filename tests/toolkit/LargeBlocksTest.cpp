// Pictures freed in a long session go back to the system, even with small blocks allocated
// between them, and even after a larger picture was freed before them.
#include "LargeBlocks.h"

#include <QImage>
#include <QList>
#include <QString>
#include <cstdlib>
#include <gtest/gtest.h>
#include <malloc.h>

namespace {

TEST(LargeBlocks, FreedPicturesLeaveNoHolesInTheHeap)
{
    {
        const size_t before = mallinfo2().hblkhd;
        void *volatile block = std::malloc(1 << 20);
        const bool counted = mallinfo2().hblkhd > before;
        std::free(block);
        if (!counted)
            GTEST_SKIP() << "not the C library's allocator (a sanitizer's)";
    }
    KeepLargeBlocksApart();
    const size_t freeBefore = mallinfo2().fordblks;
    {
        // A colour chooser's picture, freed: the library used to raise its bar past 4 MB here.
        QImage large(1280, 870, QImage::Format_RGB32);
        large.fill(0xFFFFFFFFu);
    }
    QList<QImage> pictures;
    QList<QString> between;
    for (int i = 0; i < 20; ++i) {
        pictures << QImage(800, 600, QImage::Format_RGB32);
        pictures.last().fill(0xFF000000u + uint(i));
        between << QStringLiteral("a small block %1").arg(i);
    }
    pictures.clear();
    const double heldKb = (double(mallinfo2().fordblks) - double(freeBefore)) / 1024;
    std::printf("[ MEASURED ] 20 pictures of 800 x 600 freed: %.0f KB left free in the heap\n", heldKb);
    // 20 pictures are 37 MB: one held would be 1.9 MB.
    EXPECT_LT(heldKb, 1024);
}

} // namespace
