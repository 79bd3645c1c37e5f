// A long session shows buttons of many sizes: what the style keeps of their pictures stays
// within the limit the programs set, however many sizes were shown.
#include "ButtonLook.h"
#include "TECButton.h"

#include <QApplication>
#include <QPixmapCache>
#include <cstdlib>
#include <gtest/gtest.h>
#include <malloc.h>

namespace {

// The heap in use, the blocks mapped on their own (large pictures) included.
double HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks) + double(info.hblkhd);
}

// The heap in use after a button was drawn at each of many sizes, as it is on the screen.
double HeapGrowthKbOverManySizes(int firstWidth)
{
    TECButton button;
    button.setText(QStringLiteral("Save"));
    button.resize(300, 200);
    button.grab();
    const double before = HeapInUse();
    for (int i = 0; i < 80; ++i) {
        button.resize(firstWidth + 5 * i, 200 + 2 * i);
        button.grab();
    }
    return (HeapInUse() - before) / 1024;
}

// Whether mallinfo2 sees this process's allocations (a sanitizer's allocator hides them).
bool HeapIsCounted()
{
    const double before = HeapInUse();
    // Volatile: the compiler may not leave the block out.
    void *volatile block = std::malloc(1 << 20);
    const bool counted = HeapInUse() >= before + (1 << 20);
    std::free(block);
    return counted;
}

TEST(PictureCache, ButtonsDrawnAtManySizesKeepNoMoreThanTheLimit)
{
    if (!HeapIsCounted())
        GTEST_SKIP() << "the heap in use cannot be read under this allocator";
    const int qtDefaultKb = QPixmapCache::cacheLimit();
    // Without the limit the same drawing keeps far more: the test sees the cache fill.
    QPixmapCache::clear();
    const double unlimited = HeapGrowthKbOverManySizes(300);
    ButtonLook::LimitPictureCache();
    QPixmapCache::clear();
    const double limited = HeapGrowthKbOverManySizes(900);
    std::printf("[ MEASURED ] 80 button sizes drawn: heap grew by %.0f KB with Qt's %d KB cache, %.0f KB with %d KB\n",
                unlimited, qtDefaultKb, limited, ButtonLook::PictureCacheKb);
    ASSERT_GT(unlimited, ButtonLook::PictureCacheKb + 2048) << "the style kept no pictures; nothing to limit";
    EXPECT_LT(limited, ButtonLook::PictureCacheKb + 1024);
    QPixmapCache::setCacheLimit(qtDefaultKb);
}

} // namespace
