// The first white picture comes when it is first used: the pad shows white until then, and the
// first thing the user does waits for it and counts as the picture's first change.
#include "EngineFixture.h"
#include "ScopedDetector.h"
#include "TECDrawPad.h"
#include "TPaintDocument.h"
#include "TWhitePicture.h"

#include <QColor>
#include <QImage>
#include <functional>
#include <gtest/gtest.h>

namespace {

class FirstPicture : public EngineTest {};

bool AllWhite(const QImage &picture)
{
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != 0xFFFFFFFFu)
                return false;
    return true;
}

TEST_F(FirstPicture, ThePadPaintsWhiteWithoutMakingThePicture)
{
    ScopedDetector detector;
    TECDrawPad pad;
    pad.resize(320, 240);
    pad.Raster = 0;
    const QImage shown = pad.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_FALSE(pad.Paint().Document().PictureArrived()) << "the first paint waited for the picture";
    ASSERT_EQ(shown.size(), QSize(320, 240));
    EXPECT_TRUE(AllWhite(shown));
    // Once used, the picture is the size asked for, white.
    EXPECT_EQ(pad.Paint().CurrentPicture().size(), TPaint::PictureSize());
    EXPECT_TRUE(pad.Paint().Document().PictureArrived());
    EXPECT_TRUE(AllWhite(pad.Paint().CurrentPicture()));
}

// What the user can do first, on a picture that has not come yet.
struct FirstDeed {
    const char *name;
    std::function<void(TPaint &)> deed;
    bool canUndo;
    bool unchanged;
};

TEST_F(FirstPicture, TheFirstDeedOnAPictureStillToComeIsItsFirstStep)
{
    const FirstDeed deeds[] = {
        {"nothing", [](TPaint &) {}, false, true},
        {"a rectangle", [](TPaint &paint) {
             TPaintInfo info;
             Place(info, ptRectangle, {QPoint(20, 20), QPoint(60, 40)});
             paint.Commit(info);
         }, true, false},
        {"undo", [](TPaint &paint) { paint.Undo(); }, false, true},
        {"new picture", [](TPaint &paint) { paint.NewPicture(); }, false, true},
    };
    for (const FirstDeed &d : deeds) {
        SCOPED_TRACE(d.name);
        TPaint paint;
        ASSERT_FALSE(paint.Document().PictureArrived());
        d.deed(paint);
        // A write guard of its own, as every later deed has: the picture as it came counts as
        // clean, so its history is not started anew and nothing counts as unsaved.
        paint.Redo();
        EXPECT_EQ(paint.CanUndo(), d.canUndo);
        EXPECT_EQ(paint.Unchanged(), d.unchanged);
        if (d.canUndo) {
            EXPECT_EQ(QColor(paint.CurrentPicture().pixel(20, 30)), Qt::black);
            paint.Undo();
            EXPECT_TRUE(AllWhite(paint.CurrentPicture()));
            EXPECT_TRUE(paint.Unchanged());
        }
    }
}

TEST_F(FirstPicture, APictureThatReplacesOneStillToComeLetsThePreparedOneGo)
{
    TPaintDocument document(QSize(64, 48));
    document.PrepareComingPicture();
    QImage opened(16, 8, QImage::Format_RGB32);
    opened.fill(Qt::red);
    document.Replace(opened, QStringLiteral("opened.bmp"), false);
    EXPECT_TRUE(document.PictureArrived());
    EXPECT_EQ(document.Picture().size(), QSize(16, 8));
    // The prepared picture was let go: a later one of its size is made anew, white.
    const QImage later = TWhitePicture::Take(QSize(64, 48));
    EXPECT_EQ(later.size(), QSize(64, 48));
    EXPECT_TRUE(AllWhite(later));
}

} // namespace
