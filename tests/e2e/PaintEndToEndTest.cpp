// Dwellpaint as an eye-tracker user drives it: only pointer moves and waiting, no clicks and no
// keys. The program runs from a program folder of its own with short dwell times; the results
// are read off screenshots of the pad.
#include "KeyboardPlaces.h"
#include "TControlUnit.h"
#include "TECButton.h"
#include "TECTrackBar.h"
#include "TKbrd.h"
#include "TfrmMain.h"
#include "TfrmTools.h"
#include "PaintSession.h"
#include "TestProgramFolder.h"
#include "WaitUntil.h"
#include "XDesktop.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr QSize kScreen(1280, 1024);
// The pad's top-left corner on the screen, right of and below the strips.
constexpr QPoint kPad(TfrmMain::PadLeft, TfrmMain::PadTop);
const QColor kPanel(253, 252, 155);
const QColor kRed(255, 0, 0);
const QColor kBlueFill(0x33, 0x00, 0xff);

bool Near(const QColor &a, const QColor &b, int tolerance = 0)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

class PaintByDwelling : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(desktop.Open()) << "no X server (run under xvfb-run)";
        ASSERT_TRUE(folder.Valid());
        ASSERT_TRUE(folder.AddBuiltProgram(QStringLiteral("dwellpaint")));
        // The figures' pixels are checked where the pointer rested: no snapping (it has tests of
        // its own).
        ASSERT_TRUE(folder.WriteSettings("[Dwellpaint]\nStarePhase1=450\nStarePhase2=200\nSnapRadius=0\n"));
        desktop.MoveTo(QPoint(640, 500));
        ASSERT_TRUE(paint.Start()) << "the main window did not appear";
        // Up when the status bar shows its panel colour.
        ASSERT_TRUE(WaitUntil([&] { return Near(desktop.Pixel(QPoint(640, 1010)), kPanel); }, 10000));
        clock.start();
    }

    void TearDown() override
    {
        // For a person checking the run: DWELL_E2E_SHOTS names a folder for the last screen.
        const QString shots = qEnvironmentVariable("DWELL_E2E_SHOTS");
        if (!shots.isEmpty())
            desktop.Grab(QRect(QPoint(0, 0), kScreen)).save(shots + QStringLiteral("/paint_e2e.png"));
        std::printf("[ MEASURED ] %s took %.1f s\n", ::testing::UnitTest::GetInstance()->current_test_info()->name(),
                    clock.elapsed() / 1000.0);
        paint.Stop();
    }

    QColor Pad(int x, int y) const { return desktop.Pixel(kPad + QPoint(x, y)); }

    // Dwells on p; the variants then wait until the window that the dwell opens is up, or the
    // one it closes is gone, so that the next move lands where it should.
    bool DwellAt(QPoint p) { return desktop.DwellAt(p); }
    bool DwellAndShow(QPoint p, const QString &title)
    {
        return desktop.DwellAt(p) && WaitUntil([&] { return desktop.WindowShown(title); }, 5000);
    }
    bool DwellAndClose(QPoint p, const QString &title)
    {
        return desktop.DwellAt(p) && WaitUntil([&] { return !desktop.WindowShown(title); }, 5000);
    }
    // Off the pad (no rubber band, no raster on the shot), then waits until the pad shows
    // `colour` at (x, y): the picture has reached the screen.
    bool LeavePadAndSee(int x, int y, const QColor &colour, int tolerance)
    {
        desktop.MoveTo(QPoint(640, 1010));
        return WaitUntil([&] { return Near(Pad(x, y), colour, tolerance); }, 3000);
    }

    QPoint PaletteControl(int row, int column) const
    {
        return TfrmTools::ControlRect(kScreen.height(), row, column).center();
    }
    void OpenPalette()
    {
        // A palette that a chooser's answer closes may still be on its way out.
        ASSERT_TRUE(WaitUntil([&] { return !desktop.WindowShown(QStringLiteral("Tools")); }, 5000));
        ASSERT_TRUE(DwellAndShow(QPoint(28, 500), QStringLiteral("Tools"))) << "tools strip";
    }

    // The number chooser lies along the bottom of the screen with the slider at its foot.
    QPoint SliderCell(int value) const
    {
        TECTrackBar slider;
        slider.resize(kScreen.width(), 45);
        slider.SetMin(1);
        slider.SetMax(25);
        slider.Repaint();
        int left = 0;
        for (const TField &cell : slider.Cells()) {
            if (cell.CellValue == value)
                return QPoint((left + cell.RightEdge) / 2, kScreen.height() - 22);
            left = cell.RightEdge;
        }
        return {};
    }
    QPoint TakeButton() const { return QPoint(500, kScreen.height() - 749 + 56 + 32); }

    // The colour chooser covers the screen and shows the 292 x 196 palette stretched from
    // (24, 96) to 24 pixels from the right and bottom edges; cells are 14 pixels with 2-pixel
    // lines and a 3-pixel border.
    QPoint ColourCell(int column, int row) const
    {
        const double sx = (kScreen.width() - 48) / 292.0;
        const double sy = (kScreen.height() - 120) / 196.0;
        return QPoint(24 + int((3 + 16 * column + 7) * sx), 96 + int((3 + 16 * row + 7) * sy));
    }

    QPoint KeyFor(const QString &character) const { return KeyboardKeyCentre(character, kScreen, LanguageKeyboardLayout()); }
    QPoint KeyboardOK() const { return KeyboardOKCentre(kScreen, LanguageKeyboardLayout()); }

    XDesktop desktop;
    TestProgramFolder folder;
    PaintSession paint{folder, desktop};
    QElapsedTimer clock;
};

TEST_F(PaintByDwelling, RectangleWithChosenEdgeColourAndWidthThenFloodFillAndText)
{
    const QString tools = QStringLiteral("Tools");
    const QString number = QStringLiteral("Number chooser");
    const QString colour = QStringLiteral("Color");
    const QString keyboard = QStringLiteral("Virtual Keyboord");

    // Line width 5 from the number chooser.
    OpenPalette();
    ASSERT_TRUE(DwellAndShow(PaletteControl(7, 0), number)) << "pen-size image";
    ASSERT_TRUE(DwellAt(SliderCell(5))) << "slider cell 5";
    ASSERT_TRUE(DwellAndClose(TakeButton(), number)) << "Take";

    // Red edges from the colour chooser: the first cell of the third block in the top row.
    OpenPalette();
    ASSERT_TRUE(DwellAndShow(PaletteControl(9, 0), colour)) << "edge colour swatch";
    ASSERT_TRUE(DwellAndClose(ColourCell(12, 0), colour)) << "red cell";

    // The rectangle, placed with two dwells.
    OpenPalette();
    ASSERT_TRUE(DwellAndClose(PaletteControl(4, 1), tools)) << "rectangle button";
    ASSERT_TRUE(DwellAt(kPad + QPoint(100, 100))) << "first corner";
    ASSERT_TRUE(DwellAt(kPad + QPoint(400, 300))) << "second corner";
    ASSERT_TRUE(LeavePadAndSee(400, 200, kRed, 8)) << "right edge";
    for (int y = 98; y <= 102; ++y)
        EXPECT_TRUE(Near(Pad(250, y), kRed, 8)) << "top edge, 5 pixels wide, at y " << y;
    EXPECT_FALSE(Near(Pad(250, 95), kRed, 60));
    EXPECT_TRUE(Near(Pad(250, 200), Qt::white)) << "white fill inside";

    // A fill colour from the chooser, then the flood fill inside the rectangle.
    OpenPalette();
    ASSERT_TRUE(DwellAndShow(PaletteControl(9, 1), colour)) << "fill colour swatch";
    ASSERT_TRUE(DwellAndClose(ColourCell(0, 5), colour)) << "blue cell";
    OpenPalette();
    ASSERT_TRUE(DwellAndClose(PaletteControl(6, 1), tools)) << "flood fill button";
    ASSERT_TRUE(DwellAt(kPad + QPoint(250, 200))) << "inside the rectangle";
    ASSERT_TRUE(LeavePadAndSee(250, 200, kBlueFill, 0)) << "filled";
    EXPECT_TRUE(Near(Pad(110, 110), kBlueFill)) << "filled up to the edge";
    EXPECT_TRUE(Near(Pad(250, 100), kRed, 8)) << "edge kept";
    EXPECT_TRUE(Near(Pad(600, 450), Qt::white)) << "outside untouched";

    // A text typed on the keyboard, size factor 8, placed by one dwell.
    OpenPalette();
    ASSERT_TRUE(DwellAndShow(PaletteControl(5, 0), keyboard)) << "text button";
    for (const char *c : {"h", "i"})
        ASSERT_TRUE(DwellAt(KeyFor(QString::fromLatin1(c)))) << "key " << c;
    ASSERT_TRUE(DwellAndShow(KeyboardOK(), number)) << "OK";
    ASSERT_TRUE(DwellAt(SliderCell(8))) << "size factor 8";
    ASSERT_TRUE(DwellAndClose(TakeButton(), number)) << "Take";
    ASSERT_TRUE(WaitUntil([&] { return !desktop.WindowShown(tools); }, 5000));
    ASSERT_TRUE(DwellAt(kPad + QPoint(600, 450))) << "text place";
    const QRect textArea(kPad + QPoint(500, 380), QSize(200, 140));
    auto redPixels = [&] {
        const QImage area = desktop.Grab(textArea);
        int red = 0;
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x)
                red += Near(area.pixelColor(x, y), kRed, 40);
        return red;
    };
    desktop.MoveTo(QPoint(640, 1010));
    EXPECT_TRUE(WaitUntil([&] { return redPixels() > 300; }, 3000))
        << "the text is drawn in the edge colour around the dwell point";
}

} // namespace
