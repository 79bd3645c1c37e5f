// Dwellpaint as an eye-tracker user drives it: only pointer moves and waiting, no clicks and no
// keys. The program runs from a program folder of its own with short dwell times; the results
// are read off screenshots of the pad.
#include "TControlUnit.h"
#include "TECButton.h"
#include "TECTrackBar.h"
#include "TKbrd.h"
#include "TfrmTools.h"
#include "XDesktop.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

constexpr QSize kScreen(1280, 1024);
constexpr QPoint kPad(56, 56); // the pad's top-left corner on the screen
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
        ASSERT_TRUE(folder.isValid());
        // A program folder of its own: the settings file lies beside the executable.
        const QString program = folder.filePath(QStringLiteral("dwellpaint"));
        ASSERT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/dwellpaint"), program));
        QFile ini(folder.filePath(QStringLiteral("Dwellpaint.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Dwellpaint]\nStarePhase1=450\nStarePhase2=200\n");
        ini.close();

        desktop.MoveTo(QPoint(640, 500));
        paint.setProcessChannelMode(QProcess::ForwardedChannels);
        paint.setWorkingDirectory(folder.path());
        paint.start(program, {});
        ASSERT_TRUE(paint.waitForStarted(10000));
        // Up when the status bar shows its panel colour.
        bool up = false;
        for (int i = 0; i < 200 && !up; ++i) {
            QThread::msleep(50);
            up = Near(Screen(QPoint(640, 1010)), kPanel);
        }
        ASSERT_TRUE(up) << "the main window did not appear";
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
        paint.terminate();
        if (!paint.waitForFinished(3000))
            paint.kill();
    }

    QColor Screen(QPoint p) const { return desktop.Grab(QRect(p, QSize(1, 1))).pixelColor(0, 0); }
    QColor Pad(int x, int y) const { return Screen(kPad + QPoint(x, y)); }

    // Puts the pointer on p and waits until the control there fires: its cursor turns into a
    // warning cursor and then changes again when the dwell completes.
    bool DwellAt(QPoint p)
    {
        desktop.MoveTo(p);
        const QImage handDown(QStringLiteral(":/cursors/HANDDOWN.png"));
        const QImage crossLow(QStringLiteral(":/cursors/CROSSLOW.png"));
        QElapsedTimer waited;
        waited.start();
        bool warned = false;
        while (waited.elapsed() < 5000) {
            const QImage shown = desktop.Cursor();
            if (SameShape(shown, handDown) || SameShape(shown, crossLow)) {
                warned = true;
            } else if (warned) {
                QThread::msleep(150); // let the window that the dwell opened or closed settle
                return true;
            }
            QThread::msleep(5);
        }
        return false;
    }

    // The cursor's shape: which pixels are opaque. The server may keep the colours premultiplied.
    static bool SameShape(const QImage &shown, const QImage &want)
    {
        if (shown.size() != want.size())
            return false;
        for (int y = 0; y < want.height(); ++y)
            for (int x = 0; x < want.width(); ++x)
                if ((qAlpha(shown.pixel(x, y)) > 127) != (qAlpha(want.pixel(x, y)) > 127))
                    return false;
        return true;
    }

    QPoint PaletteControl(int row, int column) const
    {
        return TfrmTools::ControlRect(kScreen.height(), row, column).center();
    }
    void OpenPalette() { ASSERT_TRUE(DwellAt(QPoint(28, 500))) << "tools strip"; }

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

    QPoint KeyFor(const QString &character) const
    {
        TKbrd keyboard;
        keyboard.ApplyLayout(kScreen);
        for (int key = 1; key <= TKbrd::KeyCount; ++key)
            if (TKbrd::KeyLower(key) == character)
                return keyboard.Key(key)->geometry().center();
        return {};
    }
    QPoint KeyboardOK() const
    {
        TKbrd keyboard;
        keyboard.ApplyLayout(kScreen);
        return keyboard.ECOK->geometry().center();
    }

    XDesktop desktop;
    QTemporaryDir folder;
    QProcess paint;
    QElapsedTimer clock;
};

TEST_F(PaintByDwelling, RectangleWithChosenEdgeColourAndWidthThenFloodFillAndText)
{
    // Line width 5 from the number chooser.
    OpenPalette();
    ASSERT_TRUE(DwellAt(PaletteControl(7, 0))) << "pen-size image";
    ASSERT_TRUE(DwellAt(SliderCell(5))) << "slider cell 5";
    ASSERT_TRUE(DwellAt(TakeButton())) << "Take";

    // Red edges from the colour chooser: the first cell of the third block in the top row.
    OpenPalette();
    ASSERT_TRUE(DwellAt(PaletteControl(9, 0))) << "edge colour swatch";
    ASSERT_TRUE(DwellAt(ColourCell(12, 0))) << "red cell";

    // The rectangle, placed with two dwells.
    OpenPalette();
    ASSERT_TRUE(DwellAt(PaletteControl(4, 1))) << "rectangle button";
    ASSERT_TRUE(DwellAt(kPad + QPoint(100, 100))) << "first corner";
    ASSERT_TRUE(DwellAt(kPad + QPoint(400, 300))) << "second corner";
    desktop.MoveTo(QPoint(640, 1010)); // off the pad: no rubber band, no raster on the shot
    QThread::msleep(300);
    for (int y = 98; y <= 102; ++y)
        EXPECT_TRUE(Near(Pad(250, y), kRed, 8)) << "top edge, 5 pixels wide, at y " << y;
    EXPECT_FALSE(Near(Pad(250, 95), kRed, 60));
    EXPECT_TRUE(Near(Pad(400, 200), kRed, 8)) << "right edge";
    EXPECT_TRUE(Near(Pad(250, 200), Qt::white)) << "white fill inside";

    // A fill colour from the chooser, then the flood fill inside the rectangle.
    OpenPalette();
    ASSERT_TRUE(DwellAt(PaletteControl(9, 1))) << "fill colour swatch";
    ASSERT_TRUE(DwellAt(ColourCell(0, 5))) << "blue cell";
    OpenPalette();
    ASSERT_TRUE(DwellAt(PaletteControl(6, 1))) << "flood fill button";
    ASSERT_TRUE(DwellAt(kPad + QPoint(250, 200))) << "inside the rectangle";
    desktop.MoveTo(QPoint(640, 1010));
    QThread::msleep(300);
    EXPECT_TRUE(Near(Pad(250, 200), kBlueFill)) << "filled";
    EXPECT_TRUE(Near(Pad(110, 110), kBlueFill)) << "filled up to the edge";
    EXPECT_TRUE(Near(Pad(250, 100), kRed, 8)) << "edge kept";
    EXPECT_TRUE(Near(Pad(600, 450), Qt::white)) << "outside untouched";

    // A text typed on the keyboard, size factor 8, placed by one dwell.
    OpenPalette();
    ASSERT_TRUE(DwellAt(PaletteControl(5, 0))) << "text button";
    for (const char *c : {"h", "i"})
        ASSERT_TRUE(DwellAt(KeyFor(QString::fromLatin1(c)))) << "key " << c;
    ASSERT_TRUE(DwellAt(KeyboardOK())) << "OK";
    ASSERT_TRUE(DwellAt(SliderCell(8))) << "size factor 8";
    ASSERT_TRUE(DwellAt(TakeButton())) << "Take";
    ASSERT_TRUE(DwellAt(kPad + QPoint(600, 450))) << "text place";
    desktop.MoveTo(QPoint(640, 1010));
    QThread::msleep(300);
    const QImage area = desktop.Grab(QRect(kPad + QPoint(500, 380), QSize(200, 140)));
    int red = 0;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            red += Near(area.pixelColor(x, y), kRed, 40);
    EXPECT_GT(red, 300) << "the text is drawn in the edge colour around the dwell point";
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ControlUnit = new TControlUnit();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
