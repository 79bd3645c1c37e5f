// Changes of large pictures: figures drawn band by band, fills and their steps made on several
// threads, and a new picture made in the buffer of the old one.
#include "EngineFixture.h"
#include "FloodFill.h"
#include "TKeptCopy.h"
#include "TPixelDelta.h"

#include <QTemporaryDir>
#include <deque>

namespace {

class LargeChange : public EngineTest {
protected:
    void UsePictureSize(int width, int height)
    {
        Settings->PicWidth = width;
        Settings->PicHeight = height;
    }

    static TPaintInfo Figure(TPaintTool tool, std::initializer_list<QPoint> points, const TPen &pen, const TBrush &brush)
    {
        TPaintInfo info;
        info.SetTool(tool);
        info.Pen = std::make_shared<TPen>(pen);
        info.Brush = std::make_shared<TBrush>(brush);
        for (QPoint p : points) {
            info.Points[info.Count] = p;
            info.Points[info.Count + 1] = p;
            ++info.Count;
        }
        info.Needed = info.Count;
        return info;
    }
};

// A committed figure is drawn in bands of rows, each clipped to its band: it must give exactly
// the pixels one unclipped drawing gives, and its step must take them back and bring them again.
TEST_F(LargeChange, AFigureDrawnInBandsIsTheFigureDrawnWhole)
{
    UsePictureSize(331, 457);
    struct Case {
        TPaintTool tool;
        std::initializer_list<QPoint> points;
    };
    const Case cases[] = {
        {ptRectangle, {{-20, 3}, {300, 440}}},
        {ptEllipse, {{10, 5}, {320, 450}}},
        {ptCircle, {{160, 230}, {160, 20}}},
        {ptSquare, {{5, 5}, {300, 430}}},
        {ptLine, {{0, 0}, {330, 456}}},
        {ptPolygon, {{10, 10}, {320, 40}, {30, 440}, {300, 300}}},
        {ptPolyline, {{5, 450}, {160, 2}, {325, 450}, {10, 200}}},
        {ptRubber, {{160, 230}}},
    };
    for (const Case &c : cases) {
        for (int width : {1, 6, 31}) {
            TPen pen;
            pen.Color = TColor(0x1020F0);
            pen.Width = width;
            TBrush brush;
            brush.Color = TColor(0x30C040);
            TPaint paint, whole;
            FillNoiseOf(paint.CurrentPicture(), 7);
            whole.CurrentPicture() = paint.CurrentPicture().copy();
            const QImage before = paint.CurrentPicture().copy();

            TPaintInfo info = Figure(c.tool, c.points, pen, brush);
            paint.Commit(info);
            TPaintInfo same = Figure(c.tool, c.points, pen, brush);
            whole.SelectTools(brush, pen);
            whole.Render(same, false);

            const QImage after = paint.CurrentPicture().copy();
            ASSERT_TRUE(after == whole.CurrentPicture()) << "tool " << int(c.tool) << ", width " << width;
            ASSERT_FALSE(after == before) << "tool " << int(c.tool) << " drew nothing";
            paint.Undo();
            ASSERT_TRUE(paint.CurrentPicture() == before) << "tool " << int(c.tool) << ", width " << width;
            paint.Redo();
            ASSERT_TRUE(paint.CurrentPicture() == after) << "tool " << int(c.tool) << ", width " << width;
        }
    }
}

// The fill a plain search makes: the 4-connected area of the start pixel's colour.
QImage ReferenceFill(QImage picture, QPoint start, QRgb fill)
{
    const QRgb old = picture.pixel(start);
    std::deque<QPoint> open{start};
    while (!open.empty()) {
        const QPoint p = open.front();
        open.pop_front();
        if (!picture.rect().contains(p) || picture.pixel(p) != old)
            continue;
        picture.setPixel(p, fill);
        for (QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
            open.push_back(p + d);
    }
    return picture;
}

// Walls that leave runs of one, two and many pixels, cut across the 64-pixel words, so the
// fill's area has every kind of run a step keeps.
void DrawWalls(QImage &picture, unsigned seed)
{
    std::mt19937 random(seed);
    picture.fill(0xFFFFFFFFu);
    for (int y = 0; y < picture.height(); ++y) {
        auto *row = reinterpret_cast<std::uint32_t *>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            if (random() % 7 == 0)
                row[x] = 0xFF000000u;
    }
}

// The fill of a large picture makes its rows and writes its pixels on several threads, and its
// step is made from the mask's runs; both must be exact, in a picture whose width is no multiple
// of 64 and small enough for the one-thread path too.
TEST_F(LargeChange, AFillAndItsStepAreExactAtEverySize)
{
    for (QSize size : {QSize(203, 97), QSize(2501, 1907)}) {
        UsePictureSize(size.width(), size.height());
        TPaint paint;
        DrawWalls(paint.CurrentPicture(), 3);
        paint.Document().Replace(paint.CurrentPicture(), QString(), false);
        const QImage before = paint.CurrentPicture().copy();
        // A start on white inside the walls.
        QPoint start(size.width() / 2, size.height() / 2);
        while (paint.CurrentPicture().pixel(start) != 0xFFFFFFFFu)
            start.rx()++;
        const QImage expected = ReferenceFill(before, start, 0xFF3366CCu);

        TPen pen;
        TBrush brush;
        brush.Color = TColor(0xCC6633); // red in the lowest byte: 0xFF3366CC as a pixel
        TPaintInfo info = Figure(ptFloodFill, {start}, pen, brush);
        paint.Commit(info);
        ASSERT_TRUE(paint.CurrentPicture() == expected) << size.width() << "x" << size.height();
        paint.Undo();
        ASSERT_TRUE(paint.CurrentPicture() == before) << size.width() << "x" << size.height();
        paint.Redo();
        ASSERT_TRUE(paint.CurrentPicture() == expected) << size.width() << "x" << size.height();
    }
}

TEST_F(LargeChange, ANewPictureInTheOldBufferIsWhiteAndLeavesSharedCopiesAlone)
{
    UsePictureSize(640, 480);
    TPaint paint;
    FillNoiseOf(paint.CurrentPicture(), 5);
    paint.Document().Replace(paint.CurrentPicture(), QString(), false);
    const uchar *buffer = paint.CurrentPicture().constBits();
    paint.NewPicture();
    QImage white(640, 480, QImage::Format_RGB32);
    white.fill(0xFFFFFFFFu);
    EXPECT_TRUE(paint.CurrentPicture() == white);
    EXPECT_EQ(paint.CurrentPicture().constBits(), buffer) << "the old buffer is reused";
    EXPECT_FALSE(paint.CanUndo());

    // Someone holds the picture (a save under way): the new one must not be painted into it.
    FillNoiseOf(paint.CurrentPicture(), 6);
    paint.Document().Replace(paint.CurrentPicture(), QString(), false);
    const QImage held = paint.CurrentPicture();
    const QImage heldCopy = held.copy();
    paint.NewPicture();
    EXPECT_TRUE(paint.CurrentPicture() == white);
    EXPECT_TRUE(held == heldCopy) << "a shared picture was overwritten";

    // Another size: a buffer of its own.
    UsePictureSize(300, 200);
    paint.NewPicture();
    EXPECT_EQ(paint.CurrentPicture().size(), QSize(300, 200));
    EXPECT_EQ(paint.CurrentPicture().pixel(299, 199), 0xFFFFFFFFu);
}

// The kept copy makes the new white picture on its worker; what it keeps must still be the
// picture the user sees.
TEST_F(LargeChange, TheKeptCopyFollowsANewPicture)
{
    UsePictureSize(120, 90);
    QTemporaryDir folder;
    auto keep = std::make_shared<TKeptCopy>(folder.path());
    ASSERT_TRUE(keep->IsActive());
    TPaint paint;
    paint.Document().KeepCopyIn(keep);
    TPen pen;
    pen.Width = 5;
    TBrush brush;
    brush.Color = TColor(0x00FF00);
    TPaintInfo first = Figure(ptRectangle, {{5, 5}, {100, 80}}, pen, brush);
    paint.Commit(first);
    paint.NewPicture();
    TPaintInfo second = Figure(ptLine, {{0, 0}, {119, 89}}, pen, brush);
    paint.Commit(second);
    keep->Flush();
    const auto copy = TKeptCopy::Read(keep->FilePath());
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->Picture == paint.CurrentPicture());
}

} // namespace
