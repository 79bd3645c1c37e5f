// The undo ring: completed figures move forward through UndoCount + 1 places, undo steps back.
#include "EngineFixture.h"

#include <vector>

namespace {

class UndoRing : public EngineTest {
protected:
    // Completes the n-th figure of a sequence: a small filled square at a place of its own.
    static void DrawFigure(TPaint &paint, int n)
    {
        TPaintInfo info;
        info.Brush->Color = clBlack;
        const QPoint corner(10 + 30 * (n % 20), 10 + 30 * (n / 20));
        Place(info, ptRectangle, {corner, corner + QPoint(20, 20)});
        paint.Commit(info);
    }
};

class UndoCountTable : public UndoRing, public ::testing::WithParamInterface<int> {};

TEST_P(UndoCountTable, UndoStepsBackThroughTheLastUndoCountFigures)
{
    const int undoCount = GetParam();
    Settings->UndoCount = undoCount;
    TPaint paint;
    std::vector<QImage> history{paint.CurrentPicture().copy()};
    for (int n = 0; n < undoCount + 3; ++n) {
        DrawFigure(paint, n);
        history.push_back(paint.CurrentPicture().copy());
        EXPECT_EQ(paint.Index(), (n + 1) % (undoCount + 1));
    }
    EXPECT_EQ(paint.UndoSteps(), undoCount);
    EXPECT_FALSE(paint.Unchanged());

    for (int step = 1; step <= undoCount; ++step) {
        ASSERT_TRUE(paint.CanUndo());
        paint.Undo();
        EXPECT_TRUE(paint.CurrentPicture() == history[history.size() - 1 - step]) << "undo " << step;
    }
    EXPECT_FALSE(paint.CanUndo());
    const QImage oldest = paint.CurrentPicture().copy();
    const int index = paint.Index();
    paint.Undo();
    EXPECT_TRUE(paint.CurrentPicture() == oldest);
    EXPECT_EQ(paint.Index(), index);
    EXPECT_FALSE(paint.Unchanged()); // undo leaves the flag alone
}

INSTANTIATE_TEST_SUITE_P(Counts, UndoCountTable, ::testing::Values(0, 1, 2, 5));

TEST_F(UndoRing, NextFigureAfterUndoIsDrawnOnTheUndoneToPictureInTheUndonePlace)
{
    TPaint paint;
    DrawFigure(paint, 0);
    const QImage first = paint.CurrentPicture().copy();
    DrawFigure(paint, 1);
    const int undonePlace = paint.Index();
    paint.Undo();
    DrawFigure(paint, 2);
    EXPECT_EQ(paint.Index(), undonePlace);
    EXPECT_EQ(paint.UndoSteps(), 2);
    EXPECT_EQ(ColorAt(paint.CurrentPicture(), 10 + 30 + 5, 15), clWhite); // figure 1 is gone
    EXPECT_EQ(ColorAt(paint.CurrentPicture(), 10 + 60 + 5, 15), clBlack); // figure 2 is there
    EXPECT_EQ(ColorAt(paint.CurrentPicture(), 10 + 5, 15), clBlack);      // figure 0 too
    paint.Undo();
    EXPECT_TRUE(paint.CurrentPicture() == first);
}

TEST_F(UndoRing, ShrinkingUndoCountKeepsTheMostRecentSteps)
{
    Settings->UndoCount = 5;
    TPaint paint;
    std::vector<QImage> history{paint.CurrentPicture().copy()};
    for (int n = 0; n < 8; ++n) { // the ring has wrapped around
        DrawFigure(paint, n);
        history.push_back(paint.CurrentPicture().copy());
    }
    Settings->UndoCount = 2;
    EXPECT_TRUE(paint.CanUndo());
    paint.Undo();
    EXPECT_TRUE(paint.CurrentPicture() == history[7]);
    paint.Undo();
    EXPECT_TRUE(paint.CurrentPicture() == history[6]);
    EXPECT_FALSE(paint.CanUndo());
    // Going on with the small ring.
    for (int n = 8; n < 12; ++n) {
        DrawFigure(paint, n);
        EXPECT_LE(paint.Index(), 2);
    }
    EXPECT_EQ(paint.UndoSteps(), 2);
}

TEST_F(UndoRing, GrowingUndoCountCreatesTheNewPlaces)
{
    Settings->UndoCount = 1;
    TPaint paint;
    EXPECT_TRUE(paint.Picture(2).isNull());
    std::vector<QImage> history{paint.CurrentPicture().copy()};
    for (int n = 0; n < 3; ++n) {
        DrawFigure(paint, n);
        history.push_back(paint.CurrentPicture().copy());
    }
    Settings->UndoCount = 4;
    for (int n = 3; n < 9; ++n) {
        DrawFigure(paint, n);
        history.push_back(paint.CurrentPicture().copy());
    }
    for (int step = 1; step <= 4; ++step) {
        paint.Undo();
        EXPECT_TRUE(paint.CurrentPicture() == history[history.size() - 1 - step]) << step;
    }
    EXPECT_FALSE(paint.CanUndo());
}

TEST_F(UndoRing, UndoCountOutsideTheRingIsLimited)
{
    for (int count : {-3, 9}) {
        Settings->UndoCount = count;
        TPaint paint;
        for (int n = 0; n < 8; ++n)
            DrawFigure(paint, n);
        EXPECT_EQ(paint.UndoSteps(), count < 0 ? 0 : 5) << count;
        EXPECT_GE(paint.Index(), 0);
        EXPECT_LE(paint.Index(), 5);
    }
}

TEST_F(UndoRing, NewPictureStartsWhiteWithoutUndoSteps)
{
    TPaint paint;
    DrawFigure(paint, 0);
    DrawFigure(paint, 1);
    Settings->UndoCount = 4;
    Settings->PicWidth = 320;
    Settings->PicHeight = 200;
    paint.NewPicture();
    EXPECT_TRUE(paint.Unchanged());
    EXPECT_FALSE(paint.CanUndo());
    EXPECT_EQ(paint.CurrentPicture().size(), QSize(320, 200));
    EXPECT_TRUE(Changed(paint.CurrentPicture(), clWhite).isEmpty());
    for (int place = 0; place <= 4; ++place)
        EXPECT_EQ(paint.Picture(place).size(), QSize(320, 200)) << place;
    EXPECT_EQ(paint.LastPreview().Tool, ptWatch);
}

TEST_F(UndoRing, UndoTakesTheRubberBandOffThePictureItLeaves)
{
    TPaint paint;
    DrawFigure(paint, 0);
    const QImage before = paint.Picture(0).copy();
    TPaintInfo info;
    info.Hold = true;
    Place(info, ptRectangle, {QPoint(100, 100)});
    info.Points[1] = QPoint(400, 300);
    paint.Preview(info);
    paint.Undo();
    EXPECT_TRUE(paint.CurrentPicture() == before);
    // The next move shows the band on the undone-to picture, and it goes away cleanly.
    paint.Preview(info);
    EXPECT_FALSE(paint.CurrentPicture() == before);
    TPaintInfo pipette;
    Place(pipette, ptEdgePipette, {});
    paint.Preview(pipette);
    EXPECT_TRUE(paint.CurrentPicture() == before);
}

} // namespace
