// The drawing pad: pointer moves and dwells turned into rubber bands, points and figures.
#include "PadDisplay.h"
#include "ScopedDetector.h"
#include "TECDrawPad.h"
#include "TOptions.h"

#include <QColor>
#include <QCoreApplication>
#include <QBackingStore>
#include <QPaintEvent>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <random>

namespace {

class DrawPad : public ::testing::Test {
protected:
    DrawPad()
    {
        pad.resize(800, 600);
        // Points land exactly where the pointer was; snapping is tested on its own.
        pad.SnapRadius = 0;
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
    bool ShownBlack(int x, int y) { return QColor(pad.DisplayedImage().pixel(x, y)) == Qt::black; }

    // Cursor changes nudge a fake pointer, so no stray moves reach the pad.
    ScopedDetector detector;
    // Declared after the detector, so it is built later and destroyed earlier than the detector.
    TECDrawPad pad;
    int changes = 0;
    QObject *lastSender = nullptr;
};

TEST_F(DrawPad, StartsInWatchModeWhereDwellsChangeNothing)
{
    EXPECT_EQ(pad.CursorStyle(), ecsEye);
    const QImage before = pad.Paint().CurrentPicture();
    // Two dwells at different points would complete a rectangle or a line with a drawing tool, so
    // an unchanged picture here is due to watch mode.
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
    // The band runs from (100,100) to (300,200), so this point is the middle of its bottom edge.
    EXPECT_TRUE(ShownBlack(200, 200));
    DwellAt(300, 200);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(lastSender, &pad);
    EXPECT_EQ(pad.PaintInfo.Tool, ptWatch);
    EXPECT_EQ(pad.CursorStyle(), ecsEye);
    // A corner, the middle of the top edge and the middle of the right edge are black; the inside
    // point (200,150) shows that the rectangle is not filled black.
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
    // The dwell is 2 pixels beside and 1 below (150,200), so it completes the figure instead of
    // adding a fourth corner.
    DwellAt(152, 201); // within the precision of the previous dwell
    EXPECT_EQ(changes, 1);
    // Each point tested is the middle of one edge; this one belongs to the edge from (100,100) to
    // (200,100).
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
    // Had one close direction been enough, this dwell would have completed the polyline and
    // reported a change.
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
    EXPECT_EQ(pad.Paint().UndoSteps(), stepsBefore) << "a figure that changes nothing is no step";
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
    // Marks sit on multiples of the raster and reach one pixel right and down. The last one in an
    // 800 by 600 pad is at 53 * 15 = 795 and 39 * 15 = 585, so row 599 has none. Raster 0 means no
    // marks.
    const Case cases[] = {
        {15, {0, 0}, true},     {15, {1, 0}, true},      {15, {0, 1}, true},    {15, {1, 1}, false},
        {15, {0, 15}, true},    {15, {795, 585}, true},  {15, {796, 585}, true}, {15, {795, 586}, true},
        {15, {797, 585}, false}, {15, {795, 599}, false}, {0, {0, 0}, false},  {0, {15, 15}, false},
    };
    for (const Case &c : cases) {
        pad.Raster = c.raster;
        // A new raster value shows only from the next move on, so each case needs one.
        pad.EyeMouseMove({}, 400, 10); // the eraser outline stays clear of the marks tested
        EXPECT_EQ(ShownBlack(c.mark.x(), c.mark.y()), c.black) << c.raster << " " << c.mark.x() << "," << c.mark.y();
        EXPECT_FALSE(PictureBlack(0, 0));
    }
}

TEST_F(DrawPad, ResizeKeepsThePictureAndTheTool)
{
    pad.show();
    pad.PaintInfo.SetTool(ptLine);
    pad.PaintInfo.Hold = true;
    DwellAt(10, 10);
    DwellAt(500, 500);
    ASSERT_TRUE(PictureBlack(250, 250));
    pad.resize(800, 600); // the same size keeps the picture
    ASSERT_TRUE(PictureBlack(250, 250));
    // Unsaved work is never thrown away by a change of the window.
    pad.resize(640, 480);
    EXPECT_TRUE(PictureBlack(250, 250));
    EXPECT_EQ(pad.Paint().UndoSteps(), 1);
    EXPECT_FALSE(pad.Paint().Unchanged());
    EXPECT_EQ(pad.PaintInfo.Tool, ptLine);
}

TEST_F(DrawPad, HeldPolylineCompletedByItsLastPointRedrawsThroughTheNextDwell)
{
    pad.PaintInfo.SetTool(ptPolyline);
    pad.PaintInfo.Hold = true;
    // The points zigzag through (10,60), (20,50), (30,60) and so on. Neighbours lie 10 pixels
    // apart in both directions, so that no dwell ends the line early as a repeated one.
    for (int i = 0; i < TPaintInfo::PolyNeeded; ++i)
        DwellAt(10 + 10 * i, i % 2 ? 50 : 60);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(pad.PaintInfo.Tool, ptPolyline);
    // Holding gives up just the last place, so one more dwell makes the line full and completes it
    // again.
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
        // One move can lead to several paint events, so their regions are united.
        if (event->type() == QEvent::Paint)
            painted |= static_cast<QPaintEvent *>(event)->region();
        // False passes the event on, so the pad still paints as usual.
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
    // The pad's own repaints: the loupe, a widget over them, hides some of them.
    TOptions noLoupe(QStringLiteral("/nonexistent/dwell-no-loupe.ini"));
    noLoupe.LoupeZoom = 0;
    struct TRestore {
        TOptions *saved = Options;
        ~TRestore() { Options = saved; }
    } restore;
    Options = &noLoupe;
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
            const QImage before = pad.DisplayedImage();
            recorder.painted = QRegion();
            pad.EyeMouseMove({}, p.x(), p.y());
            QCoreApplication::processEvents();
            const QImage after = pad.DisplayedImage();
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

namespace {

// The displayed image as a full redraw makes it: the picture 1:1 on white of the pad's size,
// with the raster marks.
QImage FullDisplay(const QImage &picture, QSize pad, int raster)
{
    QImage display(pad, QImage::Format_RGB32);
    // The green makes a pixel that ShowPicture leaves uncovered stand out, as it would match
    // neither picture nor white ground.
    display.fill(0xFF00FF00u);
    ShowPicture(picture, display);
    // The marks come last, because the picture would cover them.
    DrawRaster(display, raster);
    return display;
}

// What has been painted into the window's backing store (an image on the offscreen platform).
QImage BackingStoreImage(QWidget &widget)
{
    QBackingStore *store = widget.backingStore();
    QPaintDevice *device = store ? store->paintDevice() : nullptr;
    // The cast below holds only for an image device. Otherwise a null image is returned, which
    // equals no real display and so fails the comparison.
    if (!device || device->devType() != QInternal::Image)
        return {};
    return static_cast<QImage *>(device)->convertToFormat(QImage::Format_RGB32);
}

// The pad draws its raster marks straight into the window, row by row from a repeated pattern:
// they must lie exactly where the marks of the displayed image lie, for the finest rasters as
// well, and on a pad whose sides are no multiple of the raster.
TEST_F(DrawPad, RasterMarksPaintedIntoTheWindowAreTheDisplayedOnes)
{
    pad.resize(47, 38);
    pad.show();
    QCoreApplication::processEvents();
    for (int raster : {1, 2, 3, 15}) {
        pad.Raster = raster;
        pad.PaintInfo.SetTool(ptRectangle);
        pad.EyeMouseMove({}, 20, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        const QImage expected = FullDisplay(pad.Paint().CurrentPicture(), pad.size(), raster);
        EXPECT_TRUE(BackingStoreImage(pad).copy(pad.rect()) == expected) << "raster " << raster;
        // In watch mode the next move takes the marks off.
        pad.PaintInfo.SetTool(ptWatch);
        pad.EyeMouseMove({}, 21, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        EXPECT_TRUE(BackingStoreImage(pad).copy(pad.rect()) == FullDisplay(pad.Paint().CurrentPicture(), pad.size(), 0))
            << "raster " << raster << " left marks behind in watch mode";
    }
}

TEST_F(DrawPad, GoingToWatchModeTakesTheBandOff)
{
    struct Case {
        TPaintTool tool;
        bool firstPoint;
    };
    const Case cases[] = {{ptRectangle, true}, {ptEllipse, true}, {ptPolyline, true}, {ptRubber, false}, {ptText, false}};
    pad.PaintInfo.Text = QStringLiteral("Band");
    pad.PaintInfo.FontSize = 30;
    int first = 100;
    for (const Case &c : cases) {
        pad.PaintInfo.SetTool(c.tool);
        const QImage before = pad.Paint().CurrentPicture().copy();
        first += 20; // never a repeated dwell on the previous case's point
        if (c.firstPoint)
            DwellAt(first, 150);
        pad.EyeMouseMove({}, 420, 330);
        ASSERT_FALSE(pad.Paint().CurrentPicture() == before) << int(c.tool) << ": a band is on the picture";
        pad.PaintInfo.SetTool(ptWatch);
        EXPECT_TRUE(pad.Paint().CurrentPicture() == before) << int(c.tool) << ": the band stayed";
        // The raster marks go with the band at once: a look resting on the pad sends no move
        // that would take them off later.
        EXPECT_TRUE(pad.DisplayedImage() == FullDisplay(before, pad.size(), 0))
            << int(c.tool) << ": the shown image still has the band or the marks";
        pad.EyeMouseMove({}, 100, 100); // moves in watch mode bring nothing back
        EXPECT_TRUE(pad.Paint().CurrentPicture() == before) << int(c.tool);
    }
}

// A picture of another size than the pad: the pad keeps its size, shows the picture at its
// top-left corner (white beyond it), and its raster covers the whole pad.
TEST_F(DrawPad, PictureOfAnotherSizeIsShownInThePadsSize)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // One picture is smaller than the 800 by 600 pad in both directions and one is larger, to test
    // both filling up and cutting off.
    for (QSize size : {QSize(300, 200), QSize(1000, 700)}) {
        QImage file(size, QImage::Format_RGB32);
        file.fill(0xFF2040A0u);
        const QString name = dir.filePath(QStringLiteral("picture.bmp"));
        ASSERT_TRUE(file.save(name, "BMP"));
        pad.Paint().LoadFromFile(name);
        pad.ShowCurrentPicture();
        SCOPED_TRACE(size.width());
        EXPECT_EQ(pad.DisplayedImage().size(), QSize(800, 600));
        EXPECT_EQ(pad.DisplayedImage().pixel(5, 5), 0xFF2040A0u);
        // The bottom right pixel lies outside the 300 by 200 picture and is white, but inside the
        // 1000 by 700 one and has its colour.
        EXPECT_EQ(pad.DisplayedImage().pixel(799, 599), size.width() > 800 ? 0xFF2040A0u : 0xFFFFFFFFu);
        pad.PaintInfo.SetTool(ptRubber);
        pad.EyeMouseMove({}, 100, 100);
        EXPECT_TRUE(ShownBlack(795, 585)) << "raster mark beyond the picture";
        EXPECT_TRUE(pad.DisplayedImage() == FullDisplay(pad.Paint().CurrentPicture(), pad.size(), 15));
        // Takes the eraser's outline off before the next picture is loaded.
        pad.PaintInfo.SetTool(ptWatch);
    }
}

// The pad updates only what changed; after any sequence of moves, dwells, tool changes and
// undo steps it must show exactly what a full redraw shows, and so must the window.
class DrawPadDisplay : public ::testing::Test {
protected:
    DrawPadDisplay() : saved(Options), settings(QStringLiteral("/nonexistent/dwell-display-test.ini"))
    {
        settings.PicWidth = 360;
        settings.PicHeight = 270;
        // The pad's own pixels: the loupe, a widget over them, shows others.
        settings.LoupeZoom = 0;
        Options = &settings;
    }
    ~DrawPadDisplay() override { Options = saved; }

    TOptions *saved;
    TOptions settings;
};

TEST_F(DrawPadDisplay, PartialUpdatesShowWhatAFullRedrawShowsAfterRandomUseOfEveryTool)
{
    ScopedDetector detector;
    TECDrawPad pad;
    pad.resize(360, 270);
    pad.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pad));
    const TPaintTool tools[] = {ptCircle,   ptEllipse,      ptSquare,        ptRectangle, ptPolygon,
                                ptLine,     ptPolyline,     ptRubber,        ptFloodFill, ptText,
                                ptWatch,    ptEdgePipette,  ptFillPipette};
    std::mt19937 random(11);
    // The marks a full redraw has: those of the last move, none after a completed figure or
    // after the picture has been shown afresh.
    int shownRaster = 0;
    int figures = 0;
    pad.SetOnPictureChange([&](QObject *) {
        shownRaster = 0;
        ++figures;
    });
    for (int step = 0; step < 1500; ++step) {
        const unsigned roll = random() % 100;
        const char *what;
        if (roll < 55) {
            pad.EyeMouseMove({}, int(random() % 380) - 10, int(random() % 290) - 10);
            shownRaster = pad.PaintInfo.Tool != ptWatch && pad.Raster > 0 ? pad.Raster : 0;
            what = "move";
        } else if (roll < 75) {
            pad.Stare(nullptr);
            what = "dwell";
        } else if (roll < 88) {
            pad.PaintInfo.SetTool(tools[random() % std::size(tools)]);
            pad.PaintInfo.Text = random() % 2 ? QStringLiteral("Tg") : QStringLiteral("Wide text");
            pad.PaintInfo.FontSize = int(5 + random() % 40);
            pad.PaintInfo.Brush->Color = TColor(random() & 0xFFFFFF);
            pad.PaintInfo.Brush->Style = random() % 4 ? bsSolid : bsClear;
            pad.PaintInfo.Pen->Color = TColor(random() & 0xFFFFFF);
            // Watch mode takes the marks off at once.
            if (pad.PaintInfo.Tool == ptWatch)
                shownRaster = 0;
            what = "tool";
        } else if (roll < 92) {
            pad.PaintInfo.Hold = !pad.PaintInfo.Hold;
            what = "hold";
        } else if (roll < 95) {
            pad.Raster = int(random() % 3) * 7;
            what = "raster";
        } else if (roll < 98) {
            pad.PaintInfo.Pen->Width = int(1 + random() % 12);
            what = "width";
        } else {
            pad.Paint().Undo();
            pad.ShowCurrentPicture();
            shownRaster = 0;
            what = "undo";
        }
        const QImage expected = FullDisplay(pad.Paint().CurrentPicture(), pad.size(), shownRaster);
        ASSERT_TRUE(pad.DisplayedImage() == expected) << "step " << step << " after " << what;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        ASSERT_TRUE(BackingStoreImage(pad) == expected) << "step " << step << " after " << what << ": not repainted";
    }
    EXPECT_GT(figures, 20);
}

// Bands too large to be repainted as one box reach the window as a region of many pieces,
// each painted on its own: the window must show what a full redraw shows, piece by piece.
TEST_F(DrawPadDisplay, LargeBandsReachTheWindowThroughEveryPieceOfTheirRegion)
{
    settings.PicWidth = 1500;
    settings.PicHeight = 1100;
    settings.RasterWidth = 15;
    ScopedDetector detector;
    TECDrawPad pad;
    pad.resize(1500, 1100);
    pad.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pad));
    const TPaintTool tools[] = {ptRectangle, ptEllipse, ptLine, ptPolygon};
    PaintRecorder recorder;
    pad.installEventFilter(&recorder);
    int pieces = 0;
    for (TPaintTool tool : tools) {
        SCOPED_TRACE(int(tool));
        pad.PaintInfo.SetTool(tool);
        pad.PaintInfo.Hold = true;
        pad.EyeMouseMove({}, 30 + int(tool), 40);
        pad.Stare(nullptr);
        for (QPoint p : {QPoint(1450, 1050), QPoint(1300, 700), QPoint(900, 1080), QPoint(1490, 1090)}) {
            recorder.painted = QRegion();
            pad.EyeMouseMove({}, p.x(), p.y());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
            pieces = std::max(pieces, int(recorder.painted.rectCount()));
            ASSERT_TRUE(pad.DisplayedImage() == FullDisplay(pad.Paint().CurrentPicture(), pad.size(), 15));
            ASSERT_TRUE(BackingStoreImage(pad) == pad.DisplayedImage()) << "move to " << p.x() << "," << p.y();
        }
        pad.PaintInfo.SetTool(ptWatch);
    }
    pad.removeEventFilter(&recorder);
    EXPECT_GT(pieces, 1) << "no move was repainted in pieces";
}

} // namespace

// A whole repaint of a large pad is composed in strips of rows: the window shows every row of
// the picture and the marks, at the strips' seams too.
TEST_F(DrawPadDisplay, AWholeRepaintOfALargePadShowsWhatAFullRedrawShows)
{
    settings.PicWidth = 1500;
    settings.PicHeight = 1100;
    settings.RasterWidth = 15;
    ScopedDetector detector;
    TECDrawPad pad;
    pad.resize(1600, 1100);
    pad.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pad));
    QImage &picture = pad.Paint().CurrentPicture();
    std::mt19937 random(3);
    for (int y = 0; y < picture.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            row[x] = 0xFF000000u | (random() & 0xFFFFFFu);
    }
    pad.PaintInfo.SetTool(ptRectangle);
    pad.EyeMouseMove({}, 700, 500);
    pad.repaint();
    EXPECT_TRUE(BackingStoreImage(pad) == FullDisplay(pad.Paint().CurrentPicture(), pad.size(), 15));
}
