// Dwellpaint and Dwellguide driven by a pointer that moves as an eye tracker's does: Gaussian
// jitter at 60 samples a second with blinks, played on the real pointer by xdotool. The whole
// flows work under that jitter, and nothing fires where a window opened or closed under a
// resting look until the user looks again; a fresh look then fires as usual.
#include "GazePointer.h"
#include "GazeTrace.h"
#include "KeyboardPlaces.h"
#include "TKbrd.h"
#include "PaintSession.h"
#include "TSaveForm.h"
#include "TestProgramFolder.h"
#include "TfrmMain.h"
#include "TfrmMenu.h"
#include "TfrmTools.h"
#include "WaitUntil.h"
#include "XDesktop.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLineF>
#include <QProcess>
#include <QScreen>
#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr int kDwellMs = 450 + 200;
constexpr double kRateHz = 60;
// The pad's top-left corner on the screen, right of and below the strips.
constexpr QPoint kPad(TfrmMain::PadLeft, TfrmMain::PadTop);
const QColor kPanel(253, 252, 155);
const QString kMain = QStringLiteral("Dwellpaint");
const QString kMenu = QStringLiteral("Menu");
const QString kTools = QStringLiteral("Tools");
const QString kSave = QStringLiteral("Save");
// The print question is an information.
const QString kMessage = QStringLiteral("Information");
const QString kKeyboard = QStringLiteral("Virtual Keyboord");
const QString kViewer = QStringLiteral("Dwellguide");
const QString kVideo = QStringLiteral("Video");

QSize ScreenSize()
{
    return QGuiApplication::primaryScreen()->size();
}

// Whether the picture has a dark pixel within `reach` of p: where a line drawn by dwelling
// lands depends on the jitter.
bool DarkNear(const QImage &picture, QPoint p, int reach = 6)
{
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if (picture.rect().contains(p + QPoint(dx, dy)) && qGray(picture.pixel(p + QPoint(dx, dy))) < 100)
                return true;
    return false;
}

// The outline from (100, 100) to (400, 300) and nothing inside it.
bool HasRectangle(const QImage &picture)
{
    return DarkNear(picture, {250, 100}) && DarkNear(picture, {250, 300}) && DarkNear(picture, {100, 200}) &&
           DarkNear(picture, {400, 200}) && !DarkNear(picture, {250, 200}, 30);
}

class GazeByDwelling : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(desktop.Open()) << "no X server (run under xvfb-run)";
        ASSERT_TRUE(folder.Valid());
        ASSERT_TRUE(QDir(folder.Path()).mkpath(QStringLiteral("work")));
        ASSERT_TRUE(folder.AddBuiltProgram(QStringLiteral("dwellpaint")));
        ASSERT_TRUE(folder.WriteSettings("[Dwellpaint]\nStarePhase1=450\nStarePhase2=200\nDefaultPath=" +
                                         folder.File(QStringLiteral("work")).toUtf8() + "\nDefaultFileName=Bild\n"));
        screen = QRect(QPoint(0, 0), ScreenSize());
    }
    void TearDown() override
    {
        gaze.Stop();
        const QString shots = qEnvironmentVariable("DWELL_E2E_SHOTS");
        if (!shots.isEmpty())
            desktop.Grab(screen).save(shots + QStringLiteral("/gaze_%1.png").arg(QString::fromLatin1(
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name())));
        paint.Stop();
        if (viewer.state() != QProcess::NotRunning) {
            viewer.kill();
            viewer.waitForFinished(3000);
        }
    }

    void StartPaint()
    {
        desktop.MoveTo(screen.center());
        ASSERT_TRUE(paint.Start()) << "the main window did not appear";
        ASSERT_TRUE(WaitUntil([&] { return desktop.Pixel(TfrmMain::ComputeLayout(screen.size(), QSize(800, 600))
                                                             .lblStatus.center()) == kPanel; },
                              10000));
    }

    TGazeTrace Trace(double sigma)
    {
        TGazeTrace trace(kRateHz, sigma, ++seed);
        trace.BlinkEveryMs = 1500;
        return trace;
    }

    // Looks from where the pointer is over to p and rests there with an eye tracker's jitter
    // until the control there fires; false when nothing fired within the deadline. The eye
    // stays there, jittering, until the next look: a pointer that stops dead is no eye.
    bool GazeDwell(QPoint p, double sigma = 3, int deadlineMs = 6000)
    {
        TGazeTrace trace = Trace(sigma);
        trace.Fixate(desktop.Pointer(), 50).LookAt(p, deadlineMs + 2000);
        if (!gaze.Play(trace))
            return false;
        aim = p;
        return desktop.AwaitFire(deadlineMs);
    }
    bool GazeDwellAndSee(QPoint p, const QString &title, bool shown, double sigma = 3)
    {
        return GazeDwell(p, sigma) && WaitUntil([&] { return desktop.WindowShown(title) == shown; }, 5000);
    }

    // Keeps looking where the user looked last, with jitter, for three dwell times: true when nothing
    // started counting meanwhile. lookAgainSeen tells whether the cursor asked for a fresh look.
    bool RestsWithoutFiring(double sigma = 3)
    {
        // The eye stays on the point it was aimed at; the last sample played lies beside it.
        TGazeTrace trace = Trace(sigma);
        trace.Fixate(aim, 3 * kDwellMs + 1000);
        if (!gaze.Play(trace))
            return false;
        static const QImage lookAgain(QStringLiteral(":/cursors/LOOKAGAIN.png"));
        lookAgainSeen = false;
        bool warned = false;
        WaitUntil(
            [&] {
                lookAgainSeen = lookAgainSeen || XDesktop::SameShape(desktop.Cursor(), lookAgain);
                warned = warned || desktop.ShowsWarning();
                return warned;
            },
            3 * kDwellMs, 5);
        return !warned && lookAgainSeen;
    }
    // Looks away by `away` and back to where the pointer was: a fresh look at the same spot.
    bool LookAwayAndBackAndDwell(QPoint away = QPoint(0, 120))
    {
        const QPoint here = aim;
        TGazeTrace trace = Trace(3);
        trace.Fixate(here, 30).LookAt(here + away, 300).LookAt(here, 7000);
        return gaze.Play(trace) && desktop.AwaitFire(5300);
    }

    QPoint MenuButton(int index) const
    {
        return desktop.WindowRect(kMenu).topLeft() + TfrmMenu::ComputeLayout(screen.width())[size_t(index)].center();
    }
    enum { New = 0, Save = 1, Print = 2, SaveAs = 6, Help = 8 };
    // The windows' controls where the X server has the windows: a window manager may have
    // placed them elsewhere than a screen of their own would (a panel's strip left out).
    QPoint MenuStrip() const { return desktop.WindowRect(kMain).topLeft() + QPoint(screen.width() / 2, 28); }
    QPoint ToolsStrip() const { return desktop.WindowRect(kMain).topLeft() + QPoint(28, screen.height() / 2); }
    QPoint RectangleButton() const { return ToolButton(4, 1); }
    QPoint ToolButton(int row, int column) const
    {
        const QRect tools = desktop.WindowRect(kTools);
        return tools.topLeft() + TfrmTools::ControlRect(tools.height(), row, column).center();
    }
    QPoint SaveFormButton(TECButton *TSaveForm::*button) const
    {
        TSaveForm form;
        form.FitTo(screen);
        // A window manager may still move the dialog a moment after it shows: where it stays.
        QRect shown = desktop.WindowRect(kSave);
        QElapsedTimer still;
        still.start();
        WaitUntil(
            [&] {
                const QRect now = desktop.WindowRect(kSave);
                if (now != shown) {
                    shown = now;
                    still.restart();
                }
                return still.elapsed() >= 300;
            },
            3000, 20);
        return (shown.isValid() ? shown.topLeft() : form.pos()) + (form.*button)->geometry().center();
    }
    QImage PadShot() const { return desktop.Grab(QRect(kPad, QSize(800, 600))); }

    XDesktop desktop;
    TestProgramFolder folder;
    PaintSession paint{folder, desktop};
    GazePointer gaze;
    QProcess viewer;
    QRect screen;
    std::uint32_t seed = 1500;
    bool lookAgainSeen = false;
    // Where the eye was aimed last.
    QPoint aim;
};

// The two everyday flows under the jitter an eye tracker leaves: a small one (what a tracker's
// own smoothing leaves) and a large one.
class GazeFlows : public GazeByDwelling, public ::testing::WithParamInterface<double> {};

TEST_P(GazeFlows, RectangleFromTheToolsThenSaveAsFromTheMenu)
{
    const double sigma = GetParam();
    ASSERT_EQ(ScreenSize(), QSize(1280, 1024));
    StartPaint();
    ASSERT_TRUE(GazeDwellAndSee(ToolsStrip(), kTools, true, sigma)) << "TOOLS";
    ASSERT_TRUE(GazeDwellAndSee(RectangleButton(), kTools, false, sigma)) << "rectangle";
    ASSERT_TRUE(GazeDwell(kPad + QPoint(100, 100), sigma)) << "first corner";
    ASSERT_TRUE(GazeDwell(kPad + QPoint(400, 300), sigma)) << "second corner";

    ASSERT_TRUE(GazeDwellAndSee(MenuStrip(), kMenu, true, sigma)) << "MENU";
    ASSERT_TRUE(GazeDwellAndSee(MenuButton(SaveAs), kSave, true, sigma)) << "Save as";
    ASSERT_TRUE(GazeDwellAndSee(SaveFormButton(&TSaveForm::ECButton6), kSave, false, sigma)) << "OK";
    const QString saved = folder.File(QStringLiteral("work/Bild1.jpg"));
    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(saved); }, 5000)) << "nothing saved";
    QImage file;
    ASSERT_TRUE(WaitUntil([&] { return file.load(saved) && HasRectangle(file); }, 3000))
        << "the saved picture has no rectangle from (100, 100) to (400, 300)";
}

INSTANTIATE_TEST_SUITE_P(Jitter, GazeFlows, ::testing::Values(3.0, 8.0),
                         [](const auto &info) { return "Sigma" + std::to_string(int(info.param)); });

TEST_F(GazeByDwelling, ThePadUnderTheClosingPaletteWaitsForAFreshLook)
{
    ASSERT_EQ(ScreenSize(), QSize(1280, 1024));
    StartPaint();
    ASSERT_TRUE(GazeDwellAndSee(ToolsStrip(), kTools, true)) << "TOOLS";
    ASSERT_TRUE(GazeDwellAndSee(RectangleButton(), kTools, false)) << "rectangle";
    ASSERT_TRUE(QRect(kPad, QSize(800, 600)).contains(aim));
    EXPECT_TRUE(RestsWithoutFiring()) << "the pad took a corner from a look at the palette, or showed no sign to look "
                                         "again (look-again cursor seen: "
                                      << lookAgainSeen << ")";
    // The tracker loses the eyes and leaves the pointer at its last, stray sample.
    gaze.Stop();
    EXPECT_FALSE(desktop.WarnsWithin(3 * kDwellMs)) << "the pad counted after the pointer stopped";

    // The rectangle tool is still there, and a fresh look at the same spot counts.
    const QPoint first = aim;
    ASSERT_TRUE(LookAwayAndBackAndDwell()) << "first corner after a fresh look";
    ASSERT_TRUE(GazeDwell(first + QPoint(150, 100))) << "second corner";
    gaze.Stop();
    desktop.MoveTo(QPoint(screen.width() / 2, screen.height() - 14));
    const QPoint inside = first - kPad + QPoint(75, 50);
    EXPECT_TRUE(WaitUntil(
        [&] {
            const QImage pad = PadShot();
            return DarkNear(pad, first - kPad + QPoint(75, 0)) && !DarkNear(pad, inside, 20);
        },
        3000))
        << "no rectangle drawn after the fresh look";
}

TEST_F(GazeByDwelling, APlainSaveDoesNotOpenTheMenuAgainAndPrintCancelPlacesNoCorner)
{
    ASSERT_EQ(ScreenSize(), QSize(1280, 1024));
    StartPaint();
    // A name first: Save as with the proposed name.
    ASSERT_TRUE(GazeDwellAndSee(MenuStrip(), kMenu, true)) << "MENU";
    ASSERT_TRUE(GazeDwellAndSee(MenuButton(SaveAs), kSave, true)) << "Save as";
    ASSERT_TRUE(GazeDwellAndSee(SaveFormButton(&TSaveForm::ECButton6), kSave, false)) << "OK";

    // Save on the menu's top row lies over the main window's MENU strip.
    ASSERT_TRUE(GazeDwellAndSee(MenuStrip(), kMenu, true)) << "MENU";
    // Save's upper part lies over the strip; its lower part over the pad.
    const QRect save = TfrmMenu::ComputeLayout(screen.width())[Save].translated(desktop.WindowRect(kMenu).topLeft());
    const QPoint overStrip(save.center().x(), (save.top() + 56) / 2);
    ASSERT_TRUE(GazeDwellAndSee(overStrip, kMenu, false)) << "Save";
    EXPECT_TRUE(RestsWithoutFiring()) << "look-again cursor seen: " << lookAgainSeen;
    EXPECT_FALSE(desktop.WindowShown(kMenu)) << "the menu opened again under a resting look";
    ASSERT_TRUE(LookAwayAndBackAndDwell()) << "a fresh look at MENU";
    EXPECT_TRUE(WaitUntil([&] { return desktop.WindowShown(kMenu); }, 5000));
    ASSERT_TRUE(GazeDwellAndSee(MenuButton(9), kMenu, false)) << "Cancel menu";

    // Print's question closes over the pad with the rectangle tool chosen.
    ASSERT_TRUE(GazeDwellAndSee(ToolsStrip(), kTools, true)) << "TOOLS";
    ASSERT_TRUE(GazeDwellAndSee(RectangleButton(), kTools, false)) << "rectangle";
    ASSERT_TRUE(GazeDwellAndSee(MenuStrip(), kMenu, true)) << "MENU";
    ASSERT_TRUE(GazeDwellAndSee(MenuButton(Print), kMessage, true)) << "Print";
    const QPoint cancel = desktop.WindowRect(kMessage).topLeft() + QPoint(16 + 136 * 2 + 52, 104 + 24);
    ASSERT_TRUE(GazeDwellAndSee(cancel, kMessage, false)) << "Cancel";
    ASSERT_TRUE(QRect(kPad, QSize(800, 600)).contains(aim));
    EXPECT_TRUE(RestsWithoutFiring()) << "the pad took a corner, look-again cursor seen: " << lookAgainSeen;
    ASSERT_TRUE(LookAwayAndBackAndDwell(QPoint(-120, 0))) << "a fresh look places the first corner";
}

TEST_F(GazeByDwelling, AKeyUnderTheOpeningKeyboardTypesAfterAFreshLookAtIt)
{
    ASSERT_EQ(ScreenSize(), QSize(1280, 1024));
    StartPaint();
    ASSERT_TRUE(GazeDwellAndSee(MenuStrip(), kMenu, true)) << "MENU";
    ASSERT_TRUE(GazeDwellAndSee(MenuButton(SaveAs), kSave, true)) << "Save as";

    // Where the name button and a key under it overlap, the user opens the keyboard and stays.
    TSaveForm form;
    form.FitTo(screen);
    const QRect nameButton = form.ECButton1->geometry().translated(form.pos());
    TKbrd keyboard;
    keyboard.ApplyLayout(screen.size());
    QString held;
    QRect heldKey;
    for (int key = 1; key <= TKbrd::KeyCount && held.isEmpty(); ++key) {
        const QRect r = keyboard.Key(key)->geometry() & nameButton;
        const QString c = TKbrd::KeyLower(LanguageKeyboardLayout(), key);
        if (r.width() >= 20 && r.height() >= 20 && c.size() == 1 && c.at(0).isLetter()) {
            held = c;
            heldKey = r;
        }
    }
    ASSERT_FALSE(held.isEmpty()) << "no letter key lies under the name button on this screen";
    ASSERT_TRUE(GazeDwellAndSee(heldKey.center(), kKeyboard, true)) << "the name button";
    // Resting on the key types nothing, as it was not looked at, nor does the look's jitter
    // along it; a look elsewhere and back is a look at it and types.
    EXPECT_TRUE(RestsWithoutFiring()) << "look-again cursor seen: " << lookAgainSeen;
    ASSERT_TRUE(LookAwayAndBackAndDwell(QPoint(0, 150))) << "the held key after a look elsewhere and back";
    ASSERT_TRUE(GazeDwell(KeyboardKeyCentre(QStringLiteral("x"), screen.size(), LanguageKeyboardLayout()))) << "key x";
    ASSERT_TRUE(GazeDwellAndSee(KeyboardOKCentre(screen.size(), LanguageKeyboardLayout()), kKeyboard, false)) << "keyboard OK";
    ASSERT_TRUE(GazeDwellAndSee(SaveFormButton(&TSaveForm::ECButton6), kSave, false)) << "save OK";
    const QString saved = folder.File(QStringLiteral("work/%1x.jpg").arg(held));
    EXPECT_TRUE(WaitUntil([&] { return QFile::exists(saved); }, 5000))
        << "not saved as " << saved.toStdString() << "; the folder holds "
        << QDir(folder.File(QStringLiteral("work"))).entryList(QDir::Files).join(QLatin1Char(' ')).toStdString();
}

// Dwellguide's Close lies over the menu's New: the picture is not cleared, nor the menu opened
// again, by a user who keeps looking where Close was.
TEST_F(GazeByDwelling, TheViewersCloseOverTheMenuFiresNothingBeneath)
{
    ASSERT_EQ(ScreenSize(), QSize(1024, 768));
    ASSERT_TRUE(folder.AddRealViewer());
    StartPaint();
    ASSERT_TRUE(GazeDwellAndSee(MenuStrip(), kMenu, true)) << "MENU";
    const QRect newButton =
        TfrmMenu::ComputeLayout(screen.width())[New].translated(desktop.WindowRect(kMenu).topLeft());
    ASSERT_TRUE(GazeDwell(MenuButton(Help))) << "Help";
    ASSERT_TRUE(WaitUntil([&] { return desktop.HasFocus(kViewer); }, 20000)) << "Dwellguide did not come up";
    const QPoint close(91, 32);
    ASSERT_TRUE(newButton.contains(close)) << "the viewer's Close no longer lies over the menu's New";
    ASSERT_TRUE(GazeDwellAndSee(close, kViewer, false)) << "Close";
    EXPECT_TRUE(RestsWithoutFiring()) << "look-again cursor seen: " << lookAgainSeen;
    EXPECT_TRUE(desktop.WindowShown(kMenu)) << "a control beneath Close fired";
    // A fresh look at the same spot fires New: the menu closes.
    ASSERT_TRUE(LookAwayAndBackAndDwell(QPoint(0, 90))) << "New after a fresh look";
    EXPECT_TRUE(WaitUntil([&] { return !desktop.WindowShown(kMenu); }, 5000));
}

// At 800 x 600 the video window's Exit lies over the viewer's next-page button: leaving the
// video does not turn the page.
TEST_F(GazeByDwelling, LeavingTheVideoDoesNotTurnThePage)
{
    ASSERT_EQ(ScreenSize(), QSize(800, 600));
    ASSERT_TRUE(folder.AddBuiltProgram(QStringLiteral("dwellguide")));
    ASSERT_TRUE(QDir(folder.Path()).mkpath(QStringLiteral("help")));
    auto write = [&](const QString &name, const QByteArray &data) {
        QFile f(folder.File(name));
        return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
    };
    ASSERT_TRUE(write(QStringLiteral("help/englisch.txt"), "content\r\n1;Windows\r\n1.1;Menu;menu.rtf;[menu]\r\n"
                                                           "1.2;Tools;tools.rtf;[tools]\r\ncontent_end\r\n"
                                                           "questions\r\n1;Why;tools.rtf\r\nquestions_end\r\n"));
    ASSERT_TRUE(write(QStringLiteral("help/menu.rtf"), "The menu page, with a video."));
    ASSERT_TRUE(write(QStringLiteral("help/tools.rtf"), "The tools page\nhas\nseveral\nlines\nof\ntext."));
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), {"-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                            "testsrc=size=176x144:rate=25", "-t", "2", "-c:v", "mjpeg",
                                            folder.File(QStringLiteral("help/menu.avi"))});
    ASSERT_TRUE(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0) << "ffmpeg could not make the video";

    desktop.MoveTo(screen.center());
    viewer.setWorkingDirectory(folder.Path());
    viewer.setProcessChannelMode(QProcess::ForwardedChannels);
    viewer.start(folder.File(QStringLiteral("dwellguide")), {QStringLiteral("help/englisch.txt"), QStringLiteral("1.1")});
    ASSERT_TRUE(WaitUntil([&] { return desktop.WindowShown(kViewer); }, 20000)) << "Dwellguide did not come up";
    // The page's text, right of the navigator column, under its title: one line on the menu
    // page, six on the next.
    const QRect page(373, 45, 300, 150);
    ASSERT_TRUE(WaitUntil([&] { return XDesktop::TextLines(desktop.Grab(page)) == 1; }, 5000)) << "not the menu page";

    // Play video sits in the bottom bar of the page, left of next page.
    const QPoint play(361 + (screen.width() - 361 - 145) / 2 + 72, screen.height() - 63 + 7 + 24);
    ASSERT_TRUE(GazeDwellAndSee(play, kVideo, true)) << "play video";
    const QRect video = desktop.WindowRect(kVideo);
    // The 801 px button panel lies at 8, 616, lifted onto a low screen and moved left on a narrow one.
    const QPoint panel(std::max(0, std::min(8, video.width() - 801)), std::min(616, video.height() - 81));
    const QPoint exit = video.topLeft() + panel + QPoint(624 + 84, 8 + 32);
    ASSERT_TRUE(GazeDwellAndSee(exit, kVideo, false)) << "Exit";
    EXPECT_TRUE(RestsWithoutFiring()) << "look-again cursor seen: " << lookAgainSeen;
    EXPECT_EQ(XDesktop::TextLines(desktop.Grab(page)), 1) << "the page turned under a resting look";
    // A fresh look at the same spot turns it.
    ASSERT_TRUE(LookAwayAndBackAndDwell(QPoint(-150, 0))) << "next page after a fresh look";
    EXPECT_TRUE(WaitUntil([&] { return XDesktop::TextLines(desktop.Grab(page)) == 6; }, 5000)) << "the page did not turn";
}

} // namespace

namespace {

// Where dwells on the pad place their points with the default settings (a dwell of 1.2 s, the
// raster shown and snapped to): each point is rested on for 1.6 s with σ 8 px of jitter at
// 60 Hz, as a gaze-like pointer rests.
class GazePlacement : public GazeByDwelling {
protected:
    static constexpr double kSigma = 8;
    static constexpr qint64 kRestMs = 1600;

    void SetUp() override
    {
        GazeByDwelling::SetUp();
        // The default dwell times.
        ASSERT_TRUE(folder.WriteSettings("[Dwellpaint]\nDefaultPath=" + folder.File(QStringLiteral("work")).toUtf8() +
                                         "\n"));
    }
    // Looks over to the pad point p and rests there; true when the dwell fired meanwhile.
    bool RestOn(QPoint p)
    {
        TGazeTrace trace(kRateHz, kSigma, ++seed);
        trace.Fixate(desktop.Pointer(), 50).LookAt(kPad + p, kRestMs);
        aim = kPad + p;
        return gaze.Play(trace) && desktop.AwaitFire(int(kRestMs) + 500);
    }
    void ChooseTool(int row)
    {
        ASSERT_TRUE(GazeDwellAndSee(ToolsStrip(), kTools, true, kSigma)) << "TOOLS";
        ASSERT_TRUE(GazeDwellAndSee(ToolButton(row, 1), kTools, false, kSigma)) << "tool";
    }
    // The box of the dark pixels the pad shows within `area` (pad coordinates).
    QRect DarkBox(QRect area) const
    {
        const QImage shot = desktop.Grab(area.translated(kPad));
        QRect box;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (qGray(shot.pixel(x, y)) < 100)
                    box |= QRect(x, y, 1, 1);
        return box.translated(area.topLeft());
    }
    // Looks away to the pad point p (the ring that shows a dwell follows the look there).
    void LookAwayTo(QPoint p)
    {
        TGazeTrace trace(kRateHz, kSigma, ++seed);
        trace.Fixate(desktop.Pointer(), 50).LookAt(kPad + p, 800);
        ASSERT_TRUE(gaze.Play(trace));
        ASSERT_TRUE(WaitUntil([&] { return !gaze.Playing(); }, 3000));
    }
};

// A rectangle whose corners are rested on lies within 2 px of them.
TEST_F(GazePlacement, RectangleCornersLieOnTheRestedPixels)
{
    ASSERT_TRUE(ScreenSize() == QSize(1280, 1024) || ScreenSize() == QSize(800, 600));
    StartPaint();
    ChooseTool(4);
    // On the raster's marks, where a user aims who sees them; well inside what the screen shows.
    const QPoint first(120, 90), second(360, 270);
    ASSERT_TRUE(RestOn(first)) << "first corner";
    ASSERT_TRUE(RestOn(second)) << "second corner";
    LookAwayTo(QPoint(550, 350));
    const QRect area(first - QPoint(30, 30), second + QPoint(30, 30));
    QRect box;
    // The rectangle is there once its far corner is.
    ASSERT_TRUE(WaitUntil([&] {
        box = DarkBox(area);
        return box.isValid() && (box.bottomRight() - second).manhattanLength() <= 4 &&
               (box.topLeft() - first).manhattanLength() <= 4;
    }, 3000)) << "the rectangle's box is " << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
    EXPECT_LE(QLineF(box.topLeft(), first).length(), 2.0);
    EXPECT_LE(QLineF(box.bottomRight(), second).length(), 2.0);
}

// A polygon closes on its first point when the last look rests near it: one dwell there ends
// it, with no corner where the look was.
TEST_F(GazePlacement, PolygonClosedByLookingNearItsFirstPointClosesOnIt)
{
    ASSERT_EQ(ScreenSize(), QSize(1280, 1024));
    StartPaint();
    ChooseTool(5);
    // Between the raster's marks, so that only the first point can be met near it.
    const QPoint first(202, 157), second(457, 157), third(337, 352);
    ASSERT_TRUE(RestOn(first));
    ASSERT_TRUE(RestOn(second));
    ASSERT_TRUE(RestOn(third));
    ASSERT_TRUE(RestOn(first - QPoint(6, 0))) << "the look near the first point";
    const QPoint closing = (third + first) / 2;
    ASSERT_TRUE(WaitUntil([&] { return DarkBox(QRect(closing - QPoint(3, 3), QSize(7, 7))).isValid(); }, 3000))
        << "no edge back to the first point";
    // Complete: the tool is back in watch mode, so a look elsewhere draws no band to it.
    const QPoint away(600, 450);
    LookAwayTo(away);
    // A band would run from the last corner and from the first to the look (the ring that
    // shows the dwell lies at the look itself).
    for (QPoint from : {third, first})
        EXPECT_FALSE(DarkBox(QRect((from + away) / 2 - QPoint(4, 4), QSize(9, 9))).isValid())
            << "a band follows the look: the polygon is open";
    const QRect box = DarkBox(QRect(first - QPoint(30, 30), third + QPoint(300, 30)));
    EXPECT_GE(box.left(), first.x() - 2) << "a corner where the look was, not on the first point";
    EXPECT_LE(QLineF(QPointF(box.left(), box.top()), QPointF(first)).length(), 2.0 * std::sqrt(2.0));
}

} // namespace
