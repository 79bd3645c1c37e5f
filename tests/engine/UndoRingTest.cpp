// The undo ring: completed figures move forward through UndoCount + 1 places, undo steps back.
#include "EngineFixture.h"

#include <algorithm>
#include <deque>
#include <vector>

namespace {

class UndoRing : public EngineTest {
protected:
    // Completes the n-th figure of a sequence: a small filled square at a place of its own.
    static void DrawFigure(TPaint &paint, int n)
    {
        TPaintInfo info;
        info.Brush->Color = clBlack;
        // Places lie on a grid of 30 pixels, 20 to a row, so squares 20 wide never overlap and one
        // pixel tells whether a figure is there: n = 21 gives the corner (40, 40).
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
    // history[0] is the blank picture and history[n + 1] the one after figure n. The copies are
    // deep, as the ring reuses its places.
    std::vector<QImage> history{paint.CurrentPicture().copy()};
    // Three figures more than undo steps make the index wrap past the last place: with a count of
    // 2 the five figures land in places 1, 2, 0, 1, 2.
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
        // The last entry is the picture on show, so step 1 must give the one before it. With a
        // count of 2 there are six entries, and the undos reach history[4] and history[3].
        EXPECT_TRUE(paint.CurrentPicture() == history[history.size() - 1 - step]) << "undo " << step;
    }
    EXPECT_FALSE(paint.CanUndo());
    const QImage oldest = paint.CurrentPicture().copy();
    const int index = paint.Index();
    // An undo with no step left must change neither the picture nor the place.
    paint.Undo();
    EXPECT_TRUE(paint.CurrentPicture() == oldest);
    EXPECT_EQ(paint.Index(), index);
    EXPECT_FALSE(paint.Unchanged()); // undo leaves the flag alone
}

// With 0 the ring is a single place: the index stays 0 and no undo is possible. 5 is the largest
// count the ring accepts.
INSTANTIATE_TEST_SUITE_P(Counts, UndoCountTable, ::testing::Values(0, 1, 2, 5));

// No count is set here, so this relies on the fixture's settings allowing at least two undo steps.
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
    // The new figure takes over the undone step instead of adding a third: figures 0 and 2 are
    // left to undo.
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
    // Nothing tells the picture about the new count; it has to notice by itself at the next
    // CanUndo or Undo.
    Settings->UndoCount = 2;
    EXPECT_TRUE(paint.CanUndo());
    paint.Undo();
    // history[8] is on show after eight figures, so the two steps left lead to 7 and 6.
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
    // A count of 1 needs places 0 and 1 only; place 2 does not exist until the count grows.
    EXPECT_TRUE(paint.Picture(2).isNull());
    std::vector<QImage> history{paint.CurrentPicture().copy()};
    for (int n = 0; n < 3; ++n) {
        DrawFigure(paint, n);
        history.push_back(paint.CurrentPicture().copy());
    }
    Settings->UndoCount = 4;
    // Six figures go once round the five places of the grown ring, so the old and the new places
    // are both drawn in.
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
        // Eight figures are more than the largest ring holds, so the step count below shows the
        // limit and not the number of figures: -3 acts as 0, and 9 as 5.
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
    // The count and size set above differ from those the picture was built with; NewPicture must
    // take both over and rebuild every place, not just the current one.
    paint.NewPicture();
    EXPECT_TRUE(paint.Unchanged());
    EXPECT_FALSE(paint.CanUndo());
    EXPECT_EQ(paint.CurrentPicture().size(), QSize(320, 200));
    EXPECT_TRUE(Changed(paint.CurrentPicture(), clWhite).isEmpty());
    for (int place = 0; place <= 4; ++place)
        EXPECT_EQ(paint.Picture(place).size(), QSize(320, 200)) << place;
    // ptWatch means that no preview is on the picture, so the next Preview has nothing to take
    // off.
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
    // Count is 1 after Place, and the point at index Count is the one that follows the pointer.
    info.Points[1] = QPoint(400, 300);
    paint.Preview(info);
    paint.Undo();
    EXPECT_TRUE(paint.CurrentPicture() == before);
    // The next move shows the band on the undone-to picture, and it goes away cleanly.
    paint.Preview(info);
    // The same band is previewed twice on purpose. If Undo left the old band remembered, this
    // Preview would first invert it onto the clean picture and then invert it back, and nothing
    // would show.
    EXPECT_FALSE(paint.CurrentPicture() == before);
    TPaintInfo pipette;
    Place(pipette, ptEdgePipette, {});
    paint.Preview(pipette);
    EXPECT_TRUE(paint.CurrentPicture() == before);
}

// The ring copies only the areas figures and undos touched. Compared after every step with
// a plain model that keeps a whole copy per undo step and draws each figure on a copy of the
// expected picture, through random figures (with and without a preview first), undos, new
// pictures, loads, writes from outside and UndoCount changes.
TEST_F(UndoRing, KeepsWhatAWholeCopyPerStepKeepsThroughRandomUse)
{
    Settings->PicWidth = 131;
    Settings->PicHeight = 77;
    Settings->UndoCount = 3;
    const QSize size(131, 77);
    TPaint paint;

    // The model: the current picture and the undo steps, newest last; like the ring, a changed
    // UndoCount takes effect at the next figure or undo.
    QImage current = paint.CurrentPicture().copy();
    std::deque<QImage> steps;
    int ringCount = 3;
    // Drops the oldest steps beyond the new count. Growing the count again does not bring them
    // back.
    const auto adapt = [&] {
        ringCount = Settings->UndoCount;
        while (int(steps.size()) > ringCount)
            steps.pop_front();
    };

    const TPaintTool tools[] = {ptCircle, ptEllipse, ptSquare,    ptRectangle,
                                ptLine,   ptRubber,  ptFloodFill, ptText};
    std::mt19937 random(5);
    // Points reach 10 pixels past each edge, x from -10 to 140 and y from -10 to 86, so figures
    // are clipped on all sides.
    const auto point = [&] { return QPoint(int(random() % 151) - 10, int(random() % 97) - 10); };
    int figures = 0, undos = 0;
    for (int step = 0; step < 2500; ++step) {
        const unsigned roll = random() % 100;
        const char *what;
        if (roll < 60) {
            // The figure, with the previews a pad would draw on the way, drawn in the ring
            // and in place on a copy of the expected picture.
            const TPaintTool tool = tools[random() % std::size(tools)];
            const QString text = random() % 2 ? QStringLiteral("Tg") : QStringLiteral("Wide");
            const int fontSize = int(5 + random() % 20);
            const TBrush brush{TColor(random() % 3 == 0 ? 0 : random() & 0xFFFFFF), random() % 3 ? bsSolid : bsClear};
            const TColor penColor = TColor(random() & 0xFFFFFF);
            const int penWidth = int(1 + random() % 6);
            // Points and preview choices are fixed before drawing, because the same figure is
            // drawn twice. The draw lambda must not call random itself, or ring and model would
            // get different figures.
            std::vector<std::pair<QPoint, bool>> placed;
            for (int n = 0; n < (tool == ptRubber || tool == ptFloodFill || tool == ptText ? 1 : 2); ++n) {
                const QPoint p = point();
                placed.emplace_back(p, random() % 2 == 0);
            }
            const auto draw = [&](TPaint &target) {
                TPaintInfo info;
                info.Hold = true;
                info.SetTool(tool);
                info.Text = text;
                info.FontSize = fontSize;
                *info.Brush = brush;
                info.Pen->Color = penColor;
                info.Pen->Width = penWidth;
                for (const auto &[p, preview] : placed) {
                    info.Points[info.Count] = p;
                    info.Points[info.Count + 1] = p;
                    if (preview)
                        target.Preview(info);
                    // The point counts as set only after its preview, as with a pointer that moves
                    // there first and then stays.
                    ++info.Count;
                }
                target.Commit(info);
            };
            draw(paint);
            const int undoCount = Settings->UndoCount;
            // Settings are shared by both pictures. The count is 0 just while the plain one draws,
            // and must be back before adapt, which would otherwise drop every step of the model.
            Settings->UndoCount = 0;
            TPaint plain;
            plain.CurrentPicture() = current.copy();
            draw(plain);
            Settings->UndoCount = undoCount;
            adapt();
            if (ringCount > 0) {
                // current is still the picture before this figure, which is what an undo has to
                // return to. With a count of 0 nothing is kept.
                steps.push_back(current);
                if (int(steps.size()) > ringCount)
                    steps.pop_front();
            }
            current = plain.CurrentPicture().copy();
            ++figures;
            what = tool == ptFloodFill ? "fill" : tool == ptText ? "text" : "figure";
        } else if (roll < 82) {
            paint.Undo();
            // Adapting comes before the step is taken: if the count was lowered to 0 since the
            // last figure, this undo does nothing.
            adapt();
            if (!steps.empty()) {
                current = steps.back();
                steps.pop_back();
                ++undos;
            }
            what = "undo";
        } else if (roll < 92) {
            // The model is not adapted here. Going from 5 to 1 and back to 5 without a figure or
            // undo in between loses no step.
            Settings->UndoCount = int(random() % 6);
            what = "undo count";
        } else if (roll < 94) {
            // A host may write to the picture directly; the next figure is drawn over that.
            const QPoint at = point();
            // Clamped because point() may lie outside the picture. The write adds no undo step,
            // yet the next undo must take this pixel off too, although no figure touched it.
            paint.CurrentPicture().setPixel(std::clamp(at.x(), 0, size.width() - 1),
                                            std::clamp(at.y(), 0, size.height() - 1), 0xFF123456u);
            current = paint.CurrentPicture().copy();
            what = "outside write";
        } else if (roll < 96) {
            QImage noise(size, QImage::Format_RGB32);
            FillNoise(noise, unsigned(step));
            const QString file = Dir.filePath(QStringLiteral("noise.bmp"));
            ASSERT_TRUE(noise.save(file));
            paint.LoadFromFile(file);
            // Loading replaces the current picture but leaves the steps alone, so an undo
            // afterwards returns to the picture before the last figure.
            current = paint.CurrentPicture().copy();
            ASSERT_TRUE(current == noise);
            what = "load";
        } else {
            paint.NewPicture();
            // A new picture takes the count at once, unlike the other cases, and has no steps to
            // trim.
            ringCount = Settings->UndoCount;
            steps.clear();
            current = QImage(size, QImage::Format_RGB32);
            current.fill(Qt::white);
            what = "new picture";
        }
        ASSERT_TRUE(paint.CurrentPicture() == current) << "step " << step << " after " << what;
        // CanUndo must respect a lowered count before the ring adapts: with three steps kept and
        // the count set to 0 it is false, and it is true again if the count is raised before the
        // next figure or undo.
        ASSERT_EQ(paint.CanUndo(), std::min(int(steps.size()), Settings->UndoCount) > 0) << "step " << step;
    }
    // About 60 in 100 rolls draw and 22 undo, some with no step left. These floors fail if a
    // change to the mix leaves the test with too little to check.
    EXPECT_GT(figures, 1000);
    EXPECT_GT(undos, 200);
}

} // namespace
