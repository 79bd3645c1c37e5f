// The drawing pad: pointer moves and dwells turned into rubber bands, points and figures.
#include "ScopedDetector.h"
#include "TECDrawPad.h"

#include <QColor>
#include <QCoreApplication>
#include <QPaintEvent>
#include <gtest/gtest.h>

namespace {

class DrawPad : public ::testing::Test {
protected:
    DrawPad()
    {
        pad.resize(800, 600);
        pad.SetOnPictureChange([this](QObject *sender) {
            ++changes;
            lastSender = sender;
        });
    }

    void DwellAt(int x, int y)
    {
        pad.EyeMouseMove({}, x, y);
        pad.Stare(nullptr);
    }
    bool PictureBlack(int x, int y) { return QColor(pad.Paint().CurrentPicture().pixel(x, y)) == Qt::black; }
    bool ShownBlack(int x, int y) { return QColor(pad.Picture().pixel(x, y)) == Qt::black; }

    // Cursor changes nudge a fake pointer, so no stray moves reach the pad.
    ScopedDetector detector;
    TECDrawPad pad;
    int changes = 0;
    QObject *lastSender = nullptr;
};

TEST_F(DrawPad, StartsInWatchModeWhereDwellsChangeNothing)
{
    EXPECT_EQ(pad.CursorStyle(), ecsEye);
    const QImage before = pad.Paint().CurrentPicture();
    DwellAt(100, 100);
    DwellAt(200, 200);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(pad.PaintInfo.Count, 0);
    EXPECT_EQ(pad.Paint().CurrentPicture(), before);
    EXPECT_FALSE(ShownBlack(0, 0)) << "no raster marks in watch mode";
}

TEST_F(DrawPad, TwoDwellsDrawARectangleAndFallBackToWatchMode)
{
    pad.PaintInfo.SetTool(ptRectangle);
    EXPECT_EQ(pad.CursorStyle(), ecsCross);
    DwellAt(100, 100);
    EXPECT_EQ(pad.PaintInfo.Count, 1);
    EXPECT_EQ(changes, 0);
    pad.EyeMouseMove({}, 300, 200); // the rubber band follows
    EXPECT_TRUE(ShownBlack(200, 200));
    DwellAt(300, 200);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(lastSender, &pad);
    EXPECT_EQ(pad.PaintInfo.Tool, ptWatch);
    EXPECT_EQ(pad.CursorStyle(), ecsEye);
    EXPECT_TRUE(PictureBlack(100, 100));
    EXPECT_TRUE(PictureBlack(200, 100));
    EXPECT_TRUE(PictureBlack(300, 150));
    EXPECT_FALSE(PictureBlack(200, 150));
    EXPECT_TRUE(ShownBlack(200, 100)) << "the committed picture is shown";
}

TEST_F(DrawPad, RepeatedDwellClosesAPolygonThroughThePointsBefore)
{
    pad.PaintInfo.SetTool(ptPolygon);
    DwellAt(100, 100);
    DwellAt(200, 100);
    DwellAt(150, 200);
    EXPECT_EQ(changes, 0);
    DwellAt(152, 201); // within the precision of the previous dwell
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(PictureBlack(150, 100));
    EXPECT_TRUE(PictureBlack(125, 150)) << "edge from (100,100) to (150,200)";
    EXPECT_TRUE(PictureBlack(175, 150)) << "edge from (200,100) to (150,200)";
    EXPECT_FALSE(PictureBlack(151, 201)) << "the repeated point is not a corner";
}

TEST_F(DrawPad, RepeatedDwellNeedsBothDirectionsWithinThePrecision)
{
    pad.PaintInfo.SetTool(ptPolyline);
    DwellAt(100, 100);
    DwellAt(103, 80); // 3 beside, 20 above: a new corner
    EXPECT_EQ(pad.PaintInfo.Count, 2);
    EXPECT_EQ(changes, 0);
}

TEST_F(DrawPad, NewPolygonStartedOnThePreviousDwellIsEmpty)
{
    pad.PaintInfo.SetTool(ptLine);
    DwellAt(100, 100);
    DwellAt(300, 300);
    const QImage withLine = pad.Paint().CurrentPicture();
    const int stepsBefore = pad.Paint().UndoSteps();
    pad.PaintInfo.SetTool(ptPolygon);
    DwellAt(302, 298);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(pad.Paint().CurrentPicture(), withLine) << "nothing drawn";
    EXPECT_EQ(pad.Paint().UndoSteps(), stepsBefore + 1) << "one undo step used";
    EXPECT_EQ(pad.PaintInfo.Tool, ptWatch);
}

TEST_F(DrawPad, RasterMarksAreShownButNeverPartOfThePicture)
{
    pad.PaintInfo.SetTool(ptRubber);
    struct Case {
        int raster;
        QPoint mark;
        bool black;
    };
    const Case cases[] = {
        {15, {0, 0}, true},     {15, {1, 0}, true},      {15, {0, 1}, true},    {15, {1, 1}, false},
        {15, {0, 15}, true},    {15, {795, 585}, true},  {15, {796, 585}, true}, {15, {795, 586}, true},
        {15, {797, 585}, false}, {15, {795, 599}, false}, {0, {0, 0}, false},  {0, {15, 15}, false},
    };
    for (const Case &c : cases) {
        pad.Raster = c.raster;
        pad.EyeMouseMove({}, 400, 10); // the eraser outline stays clear of the marks tested
        EXPECT_EQ(ShownBlack(c.mark.x(), c.mark.y()), c.black) << c.raster << " " << c.mark.x() << "," << c.mark.y();
        EXPECT_FALSE(PictureBlack(0, 0));
    }
}

TEST_F(DrawPad, ResizeStartsANewWhitePictureAndKeepsTheTool)
{
    pad.show();
    pad.PaintInfo.SetTool(ptLine);
    pad.PaintInfo.Hold = true;
    DwellAt(10, 10);
    DwellAt(500, 500);
    ASSERT_TRUE(PictureBlack(250, 250));
    pad.resize(800, 600); // the same size keeps the picture
    ASSERT_TRUE(PictureBlack(250, 250));
    pad.resize(640, 480);
    EXPECT_FALSE(PictureBlack(250, 250));
    EXPECT_EQ(pad.Paint().UndoSteps(), 0);
    EXPECT_TRUE(pad.Paint().Unchanged());
    EXPECT_EQ(pad.PaintInfo.Tool, ptLine);
}

TEST_F(DrawPad, HeldPolylineCompletedByItsLastPointRedrawsThroughTheNextDwell)
{
    pad.PaintInfo.SetTool(ptPolyline);
    pad.PaintInfo.Hold = true;
    for (int i = 0; i < TPaintInfo::PolyNeeded; ++i)
        DwellAt(10 + 10 * i, i % 2 ? 50 : 60);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(pad.PaintInfo.Tool, ptPolyline);
    EXPECT_EQ(pad.PaintInfo.Count, TPaintInfo::PolyNeeded - 1);
    DwellAt(700, 400); // replaces the 63rd point and draws the whole line again
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(PictureBlack(700, 400));
}

} // namespace

namespace {

// Records what the pad is asked to repaint.
class PaintRecorder : public QObject {
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted |= static_cast<QPaintEvent *>(event)->region();
        return false;
    }
    QRegion painted;
};

// Every pixel a pointer move changes on the shown image must be repainted, and a move should
// repaint little more than the rubber bands.
TEST_F(DrawPad, MovesRepaintEveryChangedPixelAndLittleElse)
{
    struct Case {
        TPaintTool tool;
        bool firstPoint;
    };
    const Case cases[] = {{ptRectangle, true}, {ptEllipse, true}, {ptLine, true}, {ptPolygon, true},
                          {ptCircle, true},    {ptSquare, true},  {ptRubber, false}, {ptText, false}};
    pad.PaintInfo.Text = QStringLiteral("Wide text");
    pad.PaintInfo.FontSize = 40;
    pad.show();
    for (const Case &c : cases) {
        pad.PaintInfo.SetTool(c.tool);
        pad.PaintInfo.Hold = true;
        if (c.firstPoint)
            DwellAt(300, 200);
        pad.EyeMouseMove({}, 320, 230);
        QCoreApplication::processEvents();
        PaintRecorder recorder;
        pad.installEventFilter(&recorder);
        for (QPoint p : {QPoint(340, 250), QPoint(270, 170), QPoint(335, 180), QPoint(310, 215)}) {
            const QImage before = pad.Picture().copy();
            recorder.painted = QRegion();
            pad.EyeMouseMove({}, p.x(), p.y());
            QCoreApplication::processEvents();
            const QImage &after = pad.Picture();
            for (int y = 0; y < after.height(); ++y)
                for (int x = 0; x < after.width(); ++x)
                    if (before.pixel(x, y) != after.pixel(x, y)) {
                        ASSERT_TRUE(recorder.painted.contains(QPoint(x, y)))
                            << "tool " << int(c.tool) << ": pixel " << x << "," << y << " changed unseen";
                    }
            int area = 0;
            for (const QRect &r : recorder.painted)
                area += r.width() * r.height();
            EXPECT_LT(area, 800 * 600 / 2)
                << "tool " << int(c.tool) << " repainted nearly the whole pad";
        }
        pad.removeEventFilter(&recorder);
        pad.PaintInfo.SetTool(ptWatch);
    }
}

} // namespace
