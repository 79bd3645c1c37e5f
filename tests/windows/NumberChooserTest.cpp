// The number chooser: Execute's value and placement, the preview, the slider's cells, the
// help topic rules.
#include "ChooserFixture.h"
#include "TECButton.h"
#include "TECTrackBar.h"
#include "TestScreens.h"
#include "TfrmNumber.h"

#include <QLabel>
#include <QScreen>
#include <cstdlib>
#include <vector>

namespace {

// A preview drawing that records what it was asked for and gives the bitmap its own size,
// as the tools palette's previews do.
struct RecordingPreview {
    QSize size{500, 300};
    std::vector<int> values;
    // Filled before the bitmap is replaced, so it holds the size the chooser hands in, not the
    // size the preview leaves behind.
    std::vector<QSize> sizesIn;

    // The callable keeps a pointer to this struct, so the struct has to outlive every call to it.
    // The tests hold it as a local around Run.
    TPreviewProc Proc()
    {
        return [this](int value, QImage &bitmap) {
            values.push_back(value);
            sizesIn.push_back(bitmap.size());
            bitmap = QImage(size, QImage::Format_RGB32);
            bitmap.fill(Qt::white);
        };
    }
};

class NumberChooser : public ChooserFixture {
protected:
    NumberChooser()
    {
        form = std::make_unique<TfrmNumber>();
        // Collects the topics in the fixture's list instead of starting help, so a test can
        // compare exactly what was asked for.
        form->HelpStarter = [this](const QString &topic) { helpTopics << topic; };
    }

    // Runs Execute; `inside` runs while the window is open, then Take is dwelled on.
    int Run(int min, int max, int start, TPreviewProc proc, const QString &topic,
            const std::function<void()> &inside = {})
    {
        // The steps are handed over before Execute is called, because Execute returns only once
        // the window has been closed.
        WhileModal(form.get(), [&] {
            if (inside)
                inside();
            // This dwell closes the window. A test whose `inside` leaves the buttons unable to
            // fire would never get past Execute.
            Dwell(form->ECBTake, QPoint(20, 20));
        });
        return form->Execute(min, max, start, std::move(proc), QStringLiteral("Please choose line width"), topic);
    }

    // A point in the middle of the slider cell of `value`.
    QPoint CellOf(int value) const
    {
        // A cell knows only its right edge, so its left edge is the right edge of the cell before
        // it, and 0 for the first. With edges at 40 and 80 the second cell gives x = (40 + 80) / 2
        // = 60.
        const auto &cells = form->ECTrackBar->Cells();
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (cells[i].CellValue == value) {
                const int left = i == 0 ? 0 : cells[i - 1].RightEdge;
                return QPoint((left + cells[i].RightEdge) / 2, form->ECTrackBar->height() / 2);
            }
        }
        // Marks the test as failed but does not stop it; the caller goes on with the point (0, 0).
        ADD_FAILURE() << "no cell for " << value;
        return {};
    }

    // Made anew for each test, but shared by all Run calls inside one test, so the slider's range
    // and value carry over from one Run to the next.
    std::unique_ptr<TfrmNumber> form;
};

// State before any Execute: the range 5 to 14 and the value 6 belong to the design and give way to
// the caller's numbers in the other tests.
TEST_F(NumberChooser, DesignedDefaults)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Number chooser"));
    EXPECT_EQ(form->size(), QSize(1090, 749));
    EXPECT_EQ(form->ECTrackBar->Min(), 5);
    EXPECT_EQ(form->ECTrackBar->Max(), 14);
    EXPECT_EQ(form->ECTrackBar->Value(), 6);
    EXPECT_EQ(form->ECBTake->text(), QStringLiteral("Take"));
}

TEST_F(NumberChooser, StartBelowMinShowsAndReturnsMin)
{
    RecordingPreview preview;
    int shown = 0;
    // The slider is read while the window is open, so the value shown and the value returned are
    // checked separately: the start 0 lies below 1 and is raised to 1 in both.
    const int result = Run(1, 25, 0, preview.Proc(), QStringLiteral("4.10"), [&] { shown = form->ECTrackBar->Value(); });
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(result, 1);
}

class NumberChooserOnScreen : public NumberChooser, public ::testing::WithParamInterface<QSize> {};

// The window as it is shown on each screen: along the bottom edge across the whole width, at
// the designed height where the screen allows it and lower where it does not, with the message,
// Take, help and every cell of the slider on the screen.
TEST_P(NumberChooserOnScreen, LiesAlongTheBottomOfTheScreenWithEveryControlOnIt)
{
    QScreen *screen = TestScreens::PutOn(*form, GetParam());
    // Has to stop the test here, since the next line reads the screen's geometry through the
    // pointer.
    ASSERT_NE(screen, nullptr);
    const QRect s = screen->geometry();
    RecordingPreview preview;
    QRect frame;
    QRect at;
    QString message;
    int lastRightEdge = 0;
    std::vector<std::pair<const char *, QRect>> controls;
    // Everything is measured while the window is open and mostly judged after Run, when the frame
    // and positions of the shown window could no longer be read reliably.
    Run(1, 25, 3, preview.Proc(), QStringLiteral("4.11"), [&] {
        frame = form->frameGeometry();
        at = form->geometry();
        message = form->lblMessage->text();
        lastRightEdge = form->ECTrackBar->Cells().back().RightEdge;
        for (const auto &[name, w] : std::initializer_list<std::pair<const char *, QWidget *>>{
                 {"message", form->lblMessage}, {"Take", form->ECBTake}, {"help", form->ECBHelp},
                 {"slider", form->ECTrackBar}}) {
            EXPECT_TRUE(w->isVisible()) << name;
            // Positions inside the window are turned into screen coordinates, since they are
            // compared with the screen's rectangle below.
            controls.push_back({name, QRect(w->mapToGlobal(QPoint(0, 0)), w->size())});
        }
    });
    EXPECT_TRUE(s.contains(frame)) << "frame " << frame.y() << " + " << frame.height();
    EXPECT_EQ(frame.bottom(), s.bottom());
    EXPECT_EQ(frame.left(), s.left());
    EXPECT_EQ(frame.right(), s.right());
    // The frame's share of the height is taken off the screen first: on a screen 600 high with a
    // frame adding 21, the window gets min(749, 579) = 579.
    EXPECT_EQ(at.height(), std::min(749, s.height() - (frame.height() - at.height())));
    for (const auto &[name, rect] : controls)
        EXPECT_TRUE(s.contains(rect)) << name << " at " << rect.y() << " + " << rect.height();
    EXPECT_EQ(message, QStringLiteral("Please choose line width"));
    EXPECT_EQ(lastRightEdge, at.width()) << "the slider's cells follow the window's width";
}

INSTANTIATE_TEST_SUITE_P(Screens, NumberChooserOnScreen, ::testing::ValuesIn(TestScreens::Sizes()),
                         [](const ::testing::TestParamInfo<QSize> &info) { return TestScreens::Name(info.param); });

// PlaceOn is called without a window, so frames can be tried that the window manager of the test
// run does not draw.
TEST(NumberChooserPlace, FitsAnAreaAndTheFrameAWindowManagerAdds)
{
    struct Case {
        QRect area;
        QMargins frame;
        QRect expected;
    };
    // Without a frame, an area 1024 high puts the top at 1024 - 749 = 275. With borders of 1 and a
    // title bar of 20, an area of 800 x 600 leaves 800 - 2 = 798 by 600 - 21 = 579, starting at
    // (1, 20).
    const Case cases[] = {
        {{0, 0, 1280, 1024}, {}, {0, 275, 1280, 749}},
        {{0, 0, 800, 600}, {}, {0, 0, 800, 600}},
        // A title bar of 20 and borders of 1: the frame ends at the area's foot.
        {{0, 0, 800, 600}, {1, 20, 1, 1}, {1, 20, 798, 579}},
        {{100, 30, 1024, 738}, {1, 20, 1, 1}, {101, 50, 1022, 717}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TfrmNumber::PlaceOn(c.area, c.frame), c.expected) << c.area.width() << "x" << c.area.height();
}

TEST_F(NumberChooser, DwellOnTheSliderRedrawsThePreviewAndTakeReturnsIt)
{
    RecordingPreview preview;
    std::vector<int> valuesWhileOpen;
    QImage shownPreview;
    const int result = Run(1, 25, 4, preview.Proc(), QStringLiteral("4.11"), [&] {
        // Drops what was recorded while the window opened, so that the lists hold only what the
        // dwell on 17 causes: one call, not several.
        preview.values.clear();
        preview.sizesIn.clear();
        Dwell(form->ECTrackBar, CellOf(17));
        valuesWhileOpen = preview.values;
        shownPreview = form->PreviewBitmap();
    });
    EXPECT_EQ(result, 17);
    EXPECT_EQ(valuesWhileOpen, std::vector<int>{17});
    ASSERT_EQ(preview.sizesIn.size(), 1u);
    EXPECT_EQ(preview.sizesIn[0], form->Image->size()) << "the bitmap comes in at the preview area's size";
    EXPECT_EQ(shownPreview.size(), QSize(500, 300)) << "the caller may give it another size";
}

// Both runs use the same window and the value 5, so the slider has no change to report in the
// second run. The preview must be drawn again because the caller is new.
TEST_F(NumberChooser, PreviewShowsTheNewCallersPictureEvenWhenTheValueStays)
{
    RecordingPreview lineWidth;
    Run(1, 25, 5, lineWidth.Proc(), QStringLiteral("4.11"));

    RecordingPreview fontSize;
    fontSize.size = QSize(700, 500);
    QSize shown;
    Run(1, 25, 5, fontSize.Proc(), QStringLiteral("4.10"), [&] { shown = form->PreviewBitmap().size(); });
    ASSERT_FALSE(fontSize.values.empty());
    EXPECT_EQ(fontSize.values.back(), 5);
    EXPECT_EQ(shown, QSize(700, 500));
}

TEST_F(NumberChooser, SliderKeepsItsValueWithinTheNewRange)
{
    struct Case {
        int min, max, start, expected;
    };
    // The order matters, as one window serves all cases: the second leaves the slider at 1, below
    // the whole of 20..30, and the third leaves it at 25, above the whole of 1..3. In 8..8 only
    // one value is left, whatever the start.
    const Case cases[] = {{1, 25, 30, 25}, {1, 25, -4, 1}, {20, 30, 25, 25}, {1, 3, 2, 2}, {8, 8, 1, 8}};
    for (const Case &c : cases) {
        RecordingPreview preview;
        EXPECT_EQ(Run(c.min, c.max, c.start, preview.Proc(), QString()), c.expected)
            << c.min << ".." << c.max << " start " << c.start;
    }
}

TEST_F(NumberChooser, HelpButtonFollowsTheCallersTopic)
{
    struct Case {
        const char *topic;
        bool shown;
    };
    // Shown, hidden and shown again on the same window, so a button once hidden has to come back.
    const Case cases[] = {{"4.10", true}, {"", false}, {"4.11", true}};
    for (const Case &c : cases) {
        const QString topic = QString::fromLatin1(c.topic);
        RecordingPreview preview;
        // Starts as the opposite of what is expected, so the check fails if the steps inside never
        // run.
        bool visible = !c.shown;
        helpTopics.clear();
        Run(1, 25, 1, preview.Proc(), topic, [&] {
            visible = form->ECBHelp->isVisible();
            // Called directly, so it also reaches the hidden button: with an empty topic no help
            // may be started.
            form->ECBHelp->OnStare(unit);
            EXPECT_TRUE(form->isVisible()) << "help leaves the chooser open";
        });
        EXPECT_EQ(visible, c.shown) << c.topic;
        EXPECT_EQ(helpTopics, c.shown ? QStringList{topic} : QStringList{}) << c.topic;
    }
}

TEST_F(NumberChooser, WatchModeKeepsTheSliderAndTakeFromFiring)
{
    RecordingPreview preview;
    const int result = Run(1, 25, 2, preview.Proc(), QString(), [&] {
        // An interval of 0 after each report means that no dwell is being timed, neither on the
        // slider nor on Take.
        unit->WatchMode = true;
        Report(form->ECTrackBar, CellOf(9));
        EXPECT_EQ(unit->TimerInterval(), 0);
        Report(form->ECBTake, QPoint(20, 20));
        EXPECT_EQ(unit->TimerInterval(), 0);
        EXPECT_TRUE(form->isVisible());
        // Has to be switched off again before Run's last dwell, or Take would not fire and the
        // window would stay open.
        unit->WatchMode = false;
        Report(form->ECTrackBar, CellOf(9)); // leave Take, so that the final dwell restarts on it
    });
    EXPECT_EQ(result, 2);
}

TEST_F(NumberChooser, OwnerIsActiveAgainAfterwards)
{
    QWidget owner;
    owner.setGeometry(0, 0, 300, 200);
    Activate(&owner);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    // Declared after its owner, so it is destroyed first; the owner then has no child left to
    // delete.
    TfrmNumber chooser(&owner);
    WhileModal(&chooser, [&] { chooser.ECBTake->OnStare(unit); });
    // Runs with an empty preview function, which Execute has to accept.
    EXPECT_EQ(chooser.Execute(1, 25, 7, {}, QStringLiteral("Please choose line width"), QString()), 7);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&owner));
}

} // namespace
