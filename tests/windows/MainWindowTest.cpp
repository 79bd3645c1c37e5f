// The paint program's main window: its layout, the start state, the status bar after figures,
// Hold, Watch, the swatches, the menu hook and the way into the tools palette.
#include "ChooserFixture.h"
#include "SpecialColors.h"
#include "TECButton.h"
#include "TECCenteredImage.h"
#include "TECDrawPad.h"
#include "TOptions.h"
#include "TfrmMain.h"
#include "TfrmMenu.h"
#include "TestScreens.h"
#include "TfrmTools.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QRegion>
#include <QTemporaryDir>
#include <QWindow>

namespace {

// The status text expected for the watch tool with a pen of width 1. It is compared character by
// character, so the run of spaces between the two parts counts as well.
const QString kWatchStatus = QStringLiteral("Selected tool: none -> watch mode          Linewidth: 1");

TEST(MainWindowLayout, ControlsOfA1280x1024Screen)
{
    const TfrmMain::TLayout l = TfrmMain::ComputeLayout(QSize(1280, 1024), QSize(800, 600));
    EXPECT_EQ(l.panMenu, QRect(0, 0, 1280, 57));
    EXPECT_EQ(l.ECBWatch, QRect(0, 0, 57, 57));
    EXPECT_EQ(l.ECIMenu, QRect(57, 0, 1223, 57));
    EXPECT_EQ(l.panTools, QRect(0, 57, 57, 910));
    EXPECT_EQ(l.ECITools, QRect(0, 57, 57, 910));
    EXPECT_EQ(l.ECDrawPad, QRect(57, 57, 800, 600));
    EXPECT_EQ(l.panBottom, QRect(0, 967, 1280, 57));
    EXPECT_EQ(l.ECBHold, QRect(0, 967, 57, 57));
    EXPECT_EQ(l.imForecolor, QRect(184, 983, 25, 25));
    EXPECT_EQ(l.imBackcolor, QRect(320, 983, 25, 25));
    EXPECT_EQ(l.lblStatus, QRect(376, 983, 777, 33));
    EXPECT_EQ(l.ECBHelp, QRect(1223, 967, 57, 57));
}

TEST(MainWindowLayout, StatusLineEndsBeforeHelpOnANarrowWindow)
{
    // At 1280 pixels the status line ends at 376 + 777 = 1153. Here Help starts at 865 - 57 = 808,
    // so a line of that length would run beneath it and has to be cut. The check adds 1 because
    // QRect::right() is the last column inside the rectangle, not the one after it.
    const TfrmMain::TLayout l = TfrmMain::ComputeLayout(QSize(865, 606), QSize(800, 600));
    EXPECT_EQ(l.ECBHelp, QRect(808, 549, 57, 57));
    EXPECT_EQ(l.lblStatus.right() + 1, 808);
}

TEST(MainWindowLayout, ArrowsOnlyWhereThePictureDoesNotFitAndOffsetsStayWithinIt)
{
    // 800 x 600: the room between the strips is 743 x 486, and less the bars 686 x 429.
    const TfrmMain::TLayout small = TfrmMain::ComputeLayout(QSize(800, 600), QSize(800, 600), QPoint(500, 500));
    EXPECT_EQ(small.PadView, QRect(57, 57, 686, 429));
    EXPECT_EQ(small.MaxPadOffset, QPoint(114, 171));
    EXPECT_EQ(small.ECDrawPad, QRect(57 - 114, 57 - 171, 800, 600));
    EXPECT_EQ(small.ECBScrollUp, QRect(743, 57, 57, 214));
    EXPECT_EQ(small.ECBScrollDown, QRect(743, 271, 57, 215));
    EXPECT_EQ(small.ECBScrollLeft, QRect(57, 486, 343, 57));
    EXPECT_EQ(small.ECBScrollRight, QRect(400, 486, 343, 57));
    // Only higher than the room: one bar, which leaves the width as it was.
    const TfrmMain::TLayout tall = TfrmMain::ComputeLayout(QSize(1280, 1024), QSize(800, 1000), QPoint(-5, 3));
    EXPECT_TRUE(tall.ECBScrollLeft.isEmpty());
    EXPECT_FALSE(tall.ECBScrollDown.isEmpty());
    EXPECT_EQ(tall.ECDrawPad.topLeft(), QPoint(57, 54));
    for (const QSize screen : {QSize(1024, 768), QSize(1280, 1024), QSize(1920, 1080)}) {
        const TfrmMain::TLayout l = TfrmMain::ComputeLayout(screen, QSize(800, 600), QPoint(10, 10));
        EXPECT_EQ(l.MaxPadOffset, QPoint(0, 0));
        EXPECT_EQ(l.ECDrawPad, QRect(57, 57, 800, 600));
        for (const QRect &arrow : {l.ECBScrollUp, l.ECBScrollDown, l.ECBScrollLeft, l.ECBScrollRight})
            EXPECT_TRUE(arrow.isEmpty());
    }
}

// The first row and column are in view at the offset 0 and the last ones at the largest
// offset, whether the picture fits, just fits, or is a pixel too large for the room.
TEST(MainWindowLayout, TheCornersOfThePictureComeIntoViewAtTheEndsOfTheOffsets)
{
    const struct {
        QSize Window, Picture;
    } cases[] = {
        {{800, 600}, {800, 600}},   {{1280, 1024}, {800, 600}}, {{857, 714}, {800, 600}},
        {{856, 714}, {800, 600}},   {{857, 713}, {800, 600}},   {{1920, 1080}, {1863, 966}},
        {{1920, 1080}, {1864, 967}}, {{1024, 768}, {4000, 3000}}, {{800, 600}, {1, 1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Window.width() << "x" << c.Window.height() << " window, "
                                        << c.Picture.width() << "x" << c.Picture.height() << " picture");
        const TfrmMain::TLayout first = TfrmMain::ComputeLayout(c.Window, c.Picture, QPoint(0, 0));
        EXPECT_TRUE(first.PadView.contains(first.ECDrawPad.topLeft()));
        const TfrmMain::TLayout last = TfrmMain::ComputeLayout(c.Window, c.Picture, QPoint(1 << 20, 1 << 20));
        EXPECT_TRUE(last.PadView.contains(last.ECDrawPad.bottomRight()));
        // No offset beyond what is needed: at the largest one the last column or row lies at
        // the view's edge.
        if (last.MaxPadOffset.x() > 0) {
            EXPECT_EQ(last.ECDrawPad.right(), last.PadView.right());
        }
        if (last.MaxPadOffset.y() > 0) {
            EXPECT_EQ(last.ECDrawPad.bottom(), last.PadView.bottom());
        }
        // The arrows are there exactly when the picture needs moving.
        EXPECT_EQ(first.ECBScrollRight.isEmpty(), last.MaxPadOffset.x() == 0);
        EXPECT_EQ(first.ECBScrollDown.isEmpty(), last.MaxPadOffset.y() == 0);
    }
}

class MainWindowOnScreen : public ChooserFixture, public ::testing::WithParamInterface<QSize> {
protected:
    // The picture pixels that lie where a dwell reaches the pad now: inside the window and
    // under no other control.
    static QRegion Reachable(const TfrmMain &form)
    {
        // Starts with the part of the pad inside the window and takes away each visible sibling.
        // Direct children are enough and also necessary: the geometry of a nested widget is
        // relative to its own parent, so subtracting it here would remove the wrong area.
        const QRect pad = form.ECDrawPad->geometry();
        QRegion open = QRegion(form.rect()) & pad;
        for (const QWidget *w : form.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (w != form.ECDrawPad && w->isVisible())
                open -= w->geometry();
        // Moved from window to picture coordinates, so that regions taken at different offsets can
        // be added together.
        return open.translated(-pad.topLeft());
    }
};

// On each screen, as the program shows the window there: dwelling on the arrows brings every
// pixel of the default picture where a dwell reaches it, its first row and column included.
TEST_P(MainWindowOnScreen, EveryPixelOfThePictureCanBeReachedByDwelling)
{
    TfrmMain form;
    form.HelpStarter = [](const QString &) {};
    QScreen *screen = TestScreens::PutOn(form, GetParam());
    ASSERT_NE(screen, nullptr);
    form.setGeometry(screen->geometry());
    Activate(&form);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_EQ(form.ECDrawPad->size(), QSize(800, 600));

    auto dwellWhileUsable = [&](TECButton *arrow, QRegion &reached) {
        for (int i = 0; i < 50 && arrow->isVisible() && arrow->isEnabled(); ++i) {
            Dwell(arrow, QPoint(arrow->width() / 2, arrow->height() / 2));
            reached += Reachable(form);
        }
    };
    QRegion reached = Reachable(form);
    // Row by row: right to the end, one step down, back left to the start, and so on.
    for (int row = 0; row < 50; ++row) {
        dwellWhileUsable(row % 2 == 0 ? form.ECBScrollRight : form.ECBScrollLeft, reached);
        if (!form.ECBScrollDown->isVisible() || !form.ECBScrollDown->isEnabled())
            break;
        Dwell(form.ECBScrollDown, QPoint(form.ECBScrollDown->width() / 2, form.ECBScrollDown->height() / 2));
        reached += Reachable(form);
    }
    const QRegion missing = QRegion(0, 0, 800, 600) - reached;
    EXPECT_TRUE(missing.isEmpty()) << "unreachable: " << missing.boundingRect().x() << "," << missing.boundingRect().y()
                                   << " " << missing.boundingRect().width() << "x" << missing.boundingRect().height();
    // Where the picture fits, no arrow takes room from it.
    const bool fits = GetParam().width() >= 857 && GetParam().height() >= 714;
    for (TECButton *arrow : {form.ECBScrollUp, form.ECBScrollDown, form.ECBScrollLeft, form.ECBScrollRight})
        EXPECT_EQ(arrow->isVisible(), !fits);
    // Back to the top left, the arrows that lead there are used up.
    dwellWhileUsable(form.ECBScrollUp, reached);
    dwellWhileUsable(form.ECBScrollLeft, reached);
    EXPECT_EQ(form.PadOffset(), QPoint(0, 0));
    EXPECT_EQ(form.ECDrawPad->pos(), QPoint(57, 57));
}

// A figure begun before the picture is moved ends where the second dwell lands on the moved
// picture: the pad's points are picture pixels wherever the pad lies.
class MainWindowOnSmallScreen : public ChooserFixture {};

TEST_F(MainWindowOnSmallScreen, AFigureSpansAMoveOfThePicture)
{
    TfrmMain form;
    QScreen *screen = TestScreens::PutOn(form, QSize(800, 600));
    ASSERT_NE(screen, nullptr);
    form.setGeometry(screen->geometry());
    Activate(&form);
    TECDrawPad *pad = form.ECDrawPad;
    // The line's ends are where the test put them: no snapping.
    pad->SnapRadius = 0;
    pad->PaintInfo.SetTool(ptLine);
    pad->EyeMouseMove({}, 100, 100);
    pad->Stare(unit);
    Dwell(form.ECBScrollRight, QPoint(20, 20));
    Dwell(form.ECBScrollDown, QPoint(20, 20));
    ASSERT_EQ(form.PadOffset(), QPoint(114, 171));
    pad->EyeMouseMove({}, 790, 590);
    pad->Stare(unit);
    const QImage &picture = pad->Paint().CurrentPicture();
    EXPECT_EQ(QColor(picture.pixel(100, 100)), QColor(Qt::black));
    EXPECT_EQ(QColor(picture.pixel(790, 590)), QColor(Qt::black));
    EXPECT_EQ(QColor(picture.pixel(445, 345)), QColor(Qt::black));
}

INSTANTIATE_TEST_SUITE_P(Screens, MainWindowOnScreen, ::testing::ValuesIn(TestScreens::Sizes()),
                         [](const ::testing::TestParamInfo<QSize> &info) { return TestScreens::Name(info.param); });

// Gives each test a fresh, active main window of 1280 x 1024. Help requests are collected in
// helpTopics, where a test can read them.
class MainWindow : public ChooserFixture {
protected:
    MainWindow()
    {
        form = std::make_unique<TfrmMain>();
        form->HelpStarter = [this](const QString &topic) { helpTopics << topic; };
        form->setGeometry(0, 0, 1280, 1024);
        Activate(form.get());
    }

    TECDrawPad *Pad() const { return form->ECDrawPad; }
    TPaintInfo &Info() const { return form->ECDrawPad->PaintInfo; }

    // Two dwells on the pad at different places: a complete two-point figure.
    void DrawTwoPointFigure()
    {
        // The caller chooses the tool first. Unless Hold is on, finishing the figure switches back
        // to the watch tool, so another figure needs SetTool again.
        for (QPoint p : {QPoint(100, 100), QPoint(300, 200)}) {
            Pad()->EyeMouseMove({}, p.x(), p.y());
            Pad()->Stare(unit);
        }
    }

    // The centre of a 25 x 25 swatch, well away from its frame.
    static TColor Inside(const QImage &swatch) { return RgbToColor(swatch.pixel(12, 12)); }

    std::unique_ptr<TfrmMain> form;
};

TEST_F(MainWindow, ControlsLieWhereTheLayoutSays)
{
    const TfrmMain::TLayout l = TfrmMain::ComputeLayout(form->size(), QSize(800, 600));
    // A widget's own position is relative to its parent, which may be a panel. mapTo gives window
    // coordinates, the ones the layout uses.
    auto inWindow = [this](QWidget *w) { return QRect(w->mapTo(form.get(), QPoint(0, 0)), w->size()); };
    EXPECT_EQ(inWindow(form->ECBWatch), l.ECBWatch);
    EXPECT_EQ(inWindow(form->ECIMenu), l.ECIMenu);
    EXPECT_EQ(inWindow(form->ECITools), l.ECITools);
    EXPECT_EQ(inWindow(form->ECDrawPad), l.ECDrawPad);
    EXPECT_EQ(inWindow(form->ECBHold), l.ECBHold);
    EXPECT_EQ(inWindow(form->imForecolor), l.imForecolor);
    EXPECT_EQ(inWindow(form->imBackcolor), l.imBackcolor);
    EXPECT_EQ(inWindow(form->lblStatus), l.lblStatus);
    EXPECT_EQ(inWindow(form->ECBHelp), l.ECBHelp);
    // Labels end before their swatches.
    EXPECT_LE(inWindow(form->Label1).right(), l.imForecolor.left());
    EXPECT_LE(inWindow(form->Label2).right(), l.imBackcolor.left());
    // The banners lie in the middle of their strips.
    EXPECT_EQ(form->ECIMenu->PictureRect(), QRect((1223 - 296) / 2, 1, 296, 55));
    // In the strip's own coordinates: (910 - 356) / 2 = 277 from the top, and 1 + 55 + 1 fills the
    // width of 57.
    EXPECT_EQ(form->ECITools->PictureRect(), QRect(1, (910 - 356) / 2, 55, 356));
}

TEST_F(MainWindow, BorderlessWithItsCaption)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Dwellpaint"));
    EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(form->ECBWatch->text(), QStringLiteral("Watch"));
    EXPECT_EQ(form->ECBHold->text(), QStringLiteral("Hold"));
    EXPECT_EQ(form->Label1->text(), QStringLiteral("Edgecolor:"));
    EXPECT_EQ(form->Label2->text(), QStringLiteral("Fillcolor:"));
    EXPECT_EQ(form->lblStatus->font().pixelSize(), 16);
    EXPECT_TRUE(form->lblStatus->font().bold());
    // findChildren searches at every depth, so a button added to any panel later has to meet these
    // two expectations as well.
    for (TECButton *b : form->findChildren<TECButton *>()) {
        EXPECT_FALSE(b->WatchButton);
        EXPECT_EQ(b->CursorStyle, ecsHand);
    }
}

TEST_F(MainWindow, PanelsTakeTheGroundOfTheMenuBanner)
{
    EXPECT_EQ(QColor(form->ECIMenu->Picture().pixel(1, 1)), QColor(253, 252, 155));
    // The same colour is expected of the banner's picture and of the panels. A banner with another
    // ground fails the check above first, which shows where the difference comes from.
    for (QFrame *panel : {form->panMenu, form->panTools, form->panBottom})
        EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(253, 252, 155));
}

TEST_F(MainWindow, StartState)
{
    EXPECT_EQ(form->lblStatus->text(), kWatchStatus);
    EXPECT_TRUE(form->ECBWatch->Down());
    EXPECT_FALSE(form->ECBSketch->isVisible());
    EXPECT_FALSE(form->ECBHold->Down());
    EXPECT_TRUE(form->ECBNotHold->Down());
    EXPECT_FALSE(Info().Hold);
    EXPECT_EQ(Pad()->CursorStyle(), ecsEye);
    EXPECT_EQ(Pad()->size(), QSize(800, 600));
    EXPECT_EQ(Pad()->Raster, 15);

    // The swatches: black and white, each inside a one-pixel black frame.
    const QImage fore = form->ForecolorPicture();
    const QImage back = form->BackcolorPicture();
    ASSERT_EQ(fore.size(), QSize(25, 25));
    ASSERT_EQ(back.size(), QSize(25, 25));
    EXPECT_EQ(Inside(fore), clBlack);
    EXPECT_EQ(Inside(back), clWhite);
    // The frame is checked on the white swatch, since on the black one it could not be told from
    // the filling. The points are the four corners and the middle of two edges.
    for (QPoint p : {QPoint(0, 0), QPoint(24, 0), QPoint(0, 24), QPoint(24, 24), QPoint(12, 0), QPoint(24, 12)})
        EXPECT_EQ(RgbToColor(back.pixel(p)), clBlack) << p.x() << "," << p.y();
}

// Watch takes the raster marks off the pad at once: the user looks at the pad after it and
// the resting look sends no move that would redraw it.
TEST_F(MainWindow, WatchTakesTheRasterMarksOffThePad)
{
    Info().SetTool(ptRectangle);
    Pad()->EyeMouseMove({}, 400, 300);
    ASSERT_EQ(QColor(Pad()->DisplayedImage().pixel(15, 15)), QColor(Qt::black)) << "a raster mark is shown";
    form->ECBWatchStare(nullptr);
    EXPECT_EQ(QColor(Pad()->DisplayedImage().pixel(15, 15)), QColor(Qt::white));
    EXPECT_EQ(QColor(Pad()->DisplayedImage().pixel(16, 15)), QColor(Qt::white));
}

TEST_F(MainWindow, StatusAfterACompletedFigure)
{
    struct Case {
        bool hold;
        QString status;
        bool watchDown;
        TECCursorStyle padCursor;
    };
    const Case cases[] = {
        {false, QStringLiteral("Selected tool: none -> watch mode          Linewidth: 4"), true, ecsEye},
        {true, QStringLiteral("Selected tool: rectangle          Linewidth: 4"), false, ecsCross},
    };
    for (const Case &c : cases) {
        Info().Hold = c.hold;
        Info().Pen->Width = 4;
        Info().SetTool(ptRectangle);
        // SetTool acts on the pad's data only, so the window has to be told to show the change.
        // After the figure below there is no such call: the window must then update itself.
        form->RefreshStatus();
        EXPECT_FALSE(form->ECBWatch->Down()) << "a drawing tool releases Watch";
        EXPECT_TRUE(form->ECBSketch->Down());

        DrawTwoPointFigure();

        EXPECT_EQ(form->lblStatus->text(), c.status) << c.hold;
        EXPECT_EQ(form->ECBWatch->Down(), c.watchDown) << c.hold;
        EXPECT_EQ(Pad()->CursorStyle(), c.padCursor) << c.hold;
    }
}

// A transparent fill: white and grey squares, never a colour that could be mistaken for a fill.
bool IsCheckerboard(const QImage &swatch)
{
    // Runs from 1 to 23 to leave out the black frame. The squares are still counted from the
    // swatch's corner, so those at the top and left show one pixel less, and the first one is
    // light.
    for (int y = 1; y < 24; ++y)
        for (int x = 1; x < 24; ++x) {
            const bool dark = (x / TfrmMain::CheckerSize + y / TfrmMain::CheckerSize) % 2;
            if (swatch.pixel(x, y) != (dark ? TfrmMain::CheckerDark : TfrmMain::CheckerLight))
                return false;
        }
    return true;
}

TEST_F(MainWindow, SwatchesFollowTheColoursAndTransparentFillShowsACheckerboard)
{
    Info().Pen->Color = RGBToColor(0, 0, 255);
    Info().Brush->Color = RGBToColor(255, 128, 0);
    form->RefreshStatus();
    EXPECT_EQ(Inside(form->ForecolorPicture()), RGBToColor(0, 0, 255));
    EXPECT_EQ(Inside(form->BackcolorPicture()), RGBToColor(255, 128, 0));

    // Only the style changes. The colour stays stored in the brush, which is why going back to
    // bsSolid below brings the same orange again without setting it.
    Info().Brush->Style = bsClear;
    form->RefreshStatus();
    const QImage back = form->BackcolorPicture();
    EXPECT_TRUE(IsCheckerboard(back));
    for (QPoint p : {QPoint(0, 0), QPoint(24, 24), QPoint(12, 0), QPoint(24, 12)})
        EXPECT_EQ(RgbToColor(back.pixel(p)), clBlack) << "the frame at " << p.x() << "," << p.y();
    // What the swatch shows on the screen.
    EXPECT_EQ(form->imBackcolor->grab().toImage().convertToFormat(QImage::Format_RGB32), back);
    EXPECT_EQ(Inside(form->ForecolorPicture()), RGBToColor(0, 0, 255)) << "the edge swatch stays";

    Info().Brush->Style = bsSolid;
    form->RefreshStatus();
    EXPECT_EQ(Inside(form->BackcolorPicture()), RGBToColor(255, 128, 0)) << "solid again";
}

class MainWindowNotice : public MainWindow, public ::testing::WithParamInterface<QSize> {};

TEST_P(MainWindowNotice, ShowsInTheStatusLineReadablyUntilTheNextStatus)
{
    const QRect screen(QPoint(0, 0), GetParam());
    form->setGeometry(screen);
    // Remembered so that the end of the test can tell whether the notice opened a window or took
    // the focus.
    QWidget *active = QApplication::activeWindow();
    const QString notice =
        TfrmMenu::SavedNotice(QStringLiteral("/home/eye/Pictures/Holidays by the sea in the summer of 2024/Bild12.jpg"));
    form->ShowNotice(notice);
    EXPECT_EQ(form->Notice(), notice);

    // The label may show a shortened text, while Notice() keeps the full one. What must survive
    // the shortening is the beginning, with the file's name and the start of its folder.
    const QString shown = form->lblStatus->text();
    const QFontMetrics metrics(form->lblStatus->font());
    const QRect line(form->lblStatus->mapTo(form.get(), QPoint(0, 0)), form->lblStatus->size());
    EXPECT_TRUE(form->lblStatus->isVisible());
    EXPECT_TRUE(screen.contains(line));
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Saved as Bild12.jpg in /home/"))) << shown.toStdString();
    EXPECT_LE(metrics.horizontalAdvance(shown), line.width()) << "cut by the line's edge";
    EXPECT_LE(metrics.height(), line.height());
    // A notice that has room must appear unchanged, so shortening is accepted only where the full
    // text is wider than the line.
    if (metrics.horizontalAdvance(notice) <= line.width()) {
        EXPECT_EQ(shown, notice);
    }
    EXPECT_EQ(QApplication::activeWindow(), active) << "a notice takes nothing away";

    form->RefreshStatus();
    EXPECT_EQ(form->lblStatus->text(), kWatchStatus);
    EXPECT_TRUE(form->Notice().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Screens, MainWindowNotice,
                         ::testing::Values(QSize(800, 600), QSize(1024, 768), QSize(1280, 1024), QSize(1920, 1080)),
                         [](const auto &info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

TEST_F(MainWindow, HoldTogglesAndTheNextFigureFallsBackAfterRelease)
{
    Dwell(form->ECBHold, QPoint(20, 20));
    EXPECT_TRUE(Info().Hold);
    EXPECT_TRUE(form->ECBHold->Down());
    EXPECT_FALSE(form->ECBNotHold->Down());

    Info().SetTool(ptLine);
    DrawTwoPointFigure();
    EXPECT_EQ(Info().Tool, ptLine) << "Hold keeps the tool";

    Dwell(form->ECBHold, QPoint(20, 20));
    EXPECT_FALSE(Info().Hold);
    EXPECT_FALSE(form->ECBHold->Down());
    EXPECT_TRUE(form->ECBNotHold->Down());

    // No SetTool comes before this figure, so it starts with whatever tool the release of Hold
    // left in place.
    DrawTwoPointFigure();
    EXPECT_EQ(Info().Tool, ptWatch);
    EXPECT_TRUE(form->ECBWatch->Down());
}

TEST_F(MainWindow, WatchDropsTheFigureUnderConstruction)
{
    Info().SetTool(ptPolygon);
    form->RefreshStatus();
    Pad()->EyeMouseMove({}, 50, 50);
    Pad()->Stare(unit);
    // Makes sure that a figure really is under construction. Otherwise the count of 0 after Watch
    // would prove nothing.
    ASSERT_EQ(Info().Count, 1);

    Dwell(form->ECBWatch, QPoint(20, 20));
    EXPECT_EQ(Info().Tool, ptWatch);
    EXPECT_EQ(Info().Count, 0);
    EXPECT_EQ(Pad()->CursorStyle(), ecsEye);
    EXPECT_TRUE(form->ECBWatch->Down());
    EXPECT_EQ(form->lblStatus->text(), kWatchStatus);
}

TEST_F(MainWindow, HelpStartsTopic61)
{
    Dwell(form->ECBHelp, QPoint(20, 20));
    EXPECT_EQ(helpTopics, QStringList{QStringLiteral("6.1")});
}

TEST_F(MainWindow, MenuStripOpensTheMenuHookThenTakesTheRasterSetting)
{
    QTemporaryDir dir;
    TOptions options(dir.filePath(QStringLiteral("Dwellpaint.ini")));
    options.RasterWidth = 30;
    // Options is a global pointer, and it now points to an object that ends with this test. It
    // must be put back on the last line; an ASSERT_ in between could return early and leave it
    // dangling for the tests that follow.
    TOptions *savedOptions = Options;
    Options = &options;

    // Without a menu a dwell on the strip opens nothing.
    Pad()->Raster = 7;
    Dwell(form->ECIMenu, QPoint(300, 20));
    // The 7 set before the dwell differs from both settings, so 30 shows that the pad takes the
    // raster from the options even when no menu is connected.
    EXPECT_EQ(Pad()->Raster, 30);

    std::vector<TECDrawPad *> opened;
    form->OpenDocumentMenu = [&](TECDrawPad *pad) {
        opened.push_back(pad);
        options.RasterWidth = 45; // as the options window would
    };
    Dwell(form->ECIMenu, QPoint(300, 20));
    EXPECT_EQ(opened, std::vector<TECDrawPad *>{Pad()});
    // The hook changed the setting from 30 to 45 while it ran. The pad has 45, so the setting is
    // read after the menu returns, not before.
    EXPECT_EQ(Pad()->Raster, 45);
    Options = savedOptions;
}

TEST_F(MainWindow, PictureSizeComesFromTheSettingsAndSurvivesAResizeOfTheSameSize)
{
    QTemporaryDir dir;
    TOptions options(dir.filePath(QStringLiteral("Dwellpaint.ini")));
    options.PicWidth = 640;
    options.PicHeight = 480;
    TOptions *savedOptions = Options;
    Options = &options;

    form->resize(1200, 1000);
    EXPECT_EQ(Pad()->geometry(), QRect(57, 57, 640, 480));

    // A figure on the picture stays when the window changes size but the pad does not.
    Info().SetTool(ptRectangle);
    DrawTwoPointFigure();
    const QImage drawn = Pad()->Paint().CurrentPicture();
    form->resize(1280, 1024);
    EXPECT_EQ(Pad()->Paint().CurrentPicture(), drawn);
    Options = savedOptions;
}

TEST_F(MainWindow, ToolsStripOpensThePaletteAndTheStatusFollowsTheChoice)
{
    TfrmTools palette;
    palette.HelpStarter = [](const QString &) {};
    TfrmTools *savedTools = frmTools;
    frmTools = &palette;

    // Arranged before the dwell that opens the palette, because that dwell does not return until
    // the palette has closed.
    WhileModal(&palette, [&] {
        EXPECT_EQ(palette.DrawPad, Pad());
        Dwell(palette.ECBRect, QPoint(40, 40));
    });
    Dwell(form->ECITools, QPoint(28, 400));
    EXPECT_FALSE(palette.isVisible());
    EXPECT_EQ(Info().Tool, ptRectangle);
    EXPECT_EQ(form->lblStatus->text(), QStringLiteral("Selected tool: rectangle          Linewidth: 1"));
    EXPECT_TRUE(form->ECBSketch->Down());
    EXPECT_FALSE(form->ECBWatch->Down());
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get())) << "the main window is active again";

    // A transparent fill chosen in the palette shows as one on the fill swatch.
    Info().Brush->Color = RGBToColor(10, 200, 30);
    form->RefreshStatus();
    // Stands in for the colour window and answers at once with the transparent choice. The brush
    // was given a plain colour just before, so the checkerboard can come only from its style.
    palette.ColorExecute = [](bool) { return ColorTransparent; };
    WhileModal(&palette, [&] { palette.ECIBackColor->OnStare(unit); });
    Dwell(form->ECITools, QPoint(28, 400));
    EXPECT_EQ(Info().Brush->Style, bsClear);
    EXPECT_TRUE(IsCheckerboard(form->BackcolorPicture()));
    frmTools = savedTools;
}

// The windows shown later are made once the main window's first picture is out, once, and only
// then: made in the middle of showing, they would keep the user waiting for that picture.
TEST(MainWindowStart, WhatWaitsForTheFirstPictureRunsOnceAfterIt)
{
    TfrmMain form;
    form.HelpStarter = [](const QString &) {};
    int calls = 0;
    bool exposed = false;
    form.AfterFirstPicture = [&] {
        ++calls;
        // Recorded inside the callback, because what counts is whether the window was on the
        // screen at the moment of the call, not some time later.
        exposed = form.windowHandle() && form.windowHandle()->isExposed();
    };
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0) << "not before the window is shown";
    form.show();
    EXPECT_EQ(calls, 0) << "not while it is being shown";
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls > 0; }, 5000));
    EXPECT_TRUE(exposed) << "the window was on the screen";
    // The function is cleared once it has run, and this is what keeps the second showing below
    // from calling it again.
    EXPECT_FALSE(form.AfterFirstPicture) << "nothing is kept for a second time";

    form.hide();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Lets anything queued by the second showing run before the calls are counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1) << "a second showing does not run it again";
}

} // namespace
