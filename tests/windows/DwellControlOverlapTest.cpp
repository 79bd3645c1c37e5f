// Every window at every screen size the programs support, as it is really shown on a screen of
// that size (its real geometry after it is shown, the real fonts): the window lies on the
// screen, no two visible dwell controls overlap (a dwell on the overlap fires whichever the
// pointer reports first), none reaches beyond its window or the screen, and every caption fits
// its control, in every language the programs speak. A new window joins by one line in kWindows.
#include "CaptionFit.h"
#include "IEyeControl.h"
#include "ScopedDetector.h"
#include "ScopedLanguage.h"
#include "TKbrd.h"
#include "TestScreens.h"
#include "ManualClock.h"
#include "TECButton.h"
#include "TfrmCalibration.h"
#include "TfrmColor.h"
#include "TfrmMain.h"
#include "TfrmMsg.h"
#include "TfrmNumber.h"
#include "TfrmTools.h"
#include "TfrmMenu.h"
#include "TfrmOptions.h"
#include "TOpenFileListForm1.h"
#include "TOpenForm.h"
#include "TSaveFileListForm1.h"
#include "TSaveForm.h"

#include <QTest>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

// Builds a window, puts it on the screen and shows it there as the program does.
using TWindowShower = std::function<std::unique_ptr<QWidget>(QSize screen)>;

struct TWindowCase {
    const char *Name;
    TWindowShower Show;
    // Class of a control that lies beneath the others by design, like the drawing pad under
    // the strips that cover its first row and column: it may be overlapped and may reach
    // beyond the window (a large picture is cut off at the window's edge).
    const char *Beneath = nullptr;
};

// Windows that place themselves when they are shown.
template <class Window> std::unique_ptr<QWidget> Shown(QSize size)
{
    auto window = std::make_unique<Window>();
    TestScreens::PutOn(*window, size);
    window->show();
    return window;
}

// The file browsers open at the volume list; the machine's own mount points (a container's
// long ones, say) are no part of the windows' design, so they show a typical desktop's.
template <class Window> std::unique_ptr<QWidget> ShownBrowser(QSize size)
{
    auto window = std::make_unique<Window>();
    window->ListVolumes = [] {
        return QList<TListEntry>{{QStringLiteral("/"), QStringLiteral("/"), TListEntry::Drive},
                                 {QStringLiteral("/boot/efi"), QStringLiteral("/boot/efi"), TListEntry::Drive},
                                 {QStringLiteral("/home"), QStringLiteral("/home"), TListEntry::Drive},
                                 {QStringLiteral("/media/usb"), QStringLiteral("/media/usb"), TListEntry::Drive}};
    };
    TestScreens::PutOn(*window, size);
    window->show();
    return window;
}

// Windows that cover the screen, as their Execute or the program's start makes them.
template <class Window> std::unique_ptr<QWidget> FullScreen(QSize size)
{
    auto window = std::make_unique<Window>();
    QScreen *s = TestScreens::PutOn(*window, size);
    window->setGeometry(s->geometry());
    window->show();
    return window;
}

// The keyboard in one layout: each shows captions of its own.
std::unique_ptr<QWidget> FullScreenKeyboard(QSize size, TKeyLayout layout)
{
    auto window = std::make_unique<TKbrd>(nullptr, layout);
    QScreen *s = TestScreens::PutOn(*window, size);
    window->setGeometry(s->geometry());
    window->show();
    return window;
}

// The look check at one of its stages: its introduction, a dot, or the result of a round
// whose looks rested `offset` beside the dots (none: every dot given up).
std::unique_ptr<QWidget> LookCheckAt(QSize size, TfrmCalibration::TStage stage, std::optional<QPointF> offset = {})
{
    auto check = FullScreen<TfrmCalibration>(size);
    auto *window = static_cast<TfrmCalibration *>(check.get());
    if (stage == TfrmCalibration::TStage::Intro)
        return check;
    auto owned = std::make_unique<ManualClock>();
    ManualClock &clock = *owned;
    ControlUnit->SetClock(std::move(owned));
    window->ECBStartStare(nullptr);
    for (int i = 0; i < 10000 && stage == TfrmCalibration::TStage::Result && window->Stage() == TfrmCalibration::TStage::Dots; ++i) {
        clock.now += 16;
        if (offset)
            window->TakeSample((window->DotOnScreen() + *offset).toPoint());
        else
            window->Tick();
    }
    ControlUnit->SetClock(std::make_unique<RestedClock>());
    if (window->Stage() != stage || (offset && !window->ECBUse->isVisible()))
        ADD_FAILURE() << "the look check did not get to the stage it is shown at";
    return check;
}

const TWindowCase kWindows[] = {
    {"main window", [](QSize s) { return FullScreen<TfrmMain>(s); }, "TECDrawPad"},
    {"tools palette", [](QSize s) { return Shown<TfrmTools>(s); }},
    {"colour chooser", [](QSize s) { return FullScreen<TfrmColor>(s); }},
    {"number chooser", [](QSize s) { return Shown<TfrmNumber>(s); }},
    {"German keyboard", [](QSize s) { return FullScreenKeyboard(s, klGerman); }},
    {"English keyboard", [](QSize s) { return FullScreenKeyboard(s, klEnglish); }},
    {"Spanish keyboard", [](QSize s) { return FullScreenKeyboard(s, klSpanish); }},
    {"document menu", [](QSize s) { return Shown<TfrmMenu>(s); }},
    {"save dialog", [](QSize s) { return Shown<TSaveForm>(s); }},
    {"save folder browser", [](QSize s) { return ShownBrowser<TSaveFileListForm1>(s); }},
    {"open dialog", [](QSize s) { return Shown<TOpenForm>(s); }},
    {"open file browser", [](QSize s) { return ShownBrowser<TOpenFileListForm1>(s); }},
    {"options", [](QSize s) { return Shown<TfrmOptions>(s); }},
    {"look check", [](QSize s) { return LookCheckAt(s, TfrmCalibration::TStage::Intro); }},
    {"look check's dots", [](QSize s) { return LookCheckAt(s, TfrmCalibration::TStage::Dots); }},
    {"look check's result",
     [](QSize s) { return LookCheckAt(s, TfrmCalibration::TStage::Result, QPointF(-30, -12)); }},
    {"look check without a result", [](QSize s) { return LookCheckAt(s, TfrmCalibration::TStage::Result); }},
    {"message box with help",
     [](QSize s) {
         auto m = std::make_unique<TfrmMsg>(nullptr);
         m->Prepare(QCoreApplication::translate("TfrmMenu", "The picture has changed. Should it be saved before?"),
                    mbsYesNoCancel, mkQuestion, QStringLiteral("3.3"));
         TestScreens::PutOn(*m, s);
         m->show();
         return std::unique_ptr<QWidget>(std::move(m));
     }},
};

struct TPlaced {
    QString Name;
    QRect Rect; // on the screen, relative to its top-left corner
    bool Beneath;
};

std::vector<TPlaced> VisibleDwellControls(QWidget &window, const char *beneath)
{
    std::vector<TPlaced> found;
    for (QWidget *w : window.findChildren<QWidget *>()) {
        if (!dynamic_cast<IEyeControl *>(w) || !w->isVisible())
            continue;
        const QRect rect = TestScreens::OnScreen(window, QRect(w->mapToGlobal(QPoint(0, 0)), w->size()));
        found.push_back({CaptionFit::Describe(w, rect), rect, beneath && w->inherits(beneath)});
    }
    return found;
}

// A screen size and a language.
using TShowing = std::tuple<QSize, QString>;

class DwellControlOverlap : public ::testing::TestWithParam<TShowing> {
protected:
    ScopedDetector detector;
    ScopedLanguage language{std::get<1>(GetParam())};
};

TEST_P(DwellControlOverlap, NoTwoDwellControlsOfAWindowOverlapAndNoneLeavesItOrTheScreen)
{
    const QSize size = std::get<0>(GetParam());
    ASSERT_NE(TestScreens::Of(size), nullptr) << "the test program runs without its screens";
    const QRect screen(QPoint(0, 0), size);
    for (const TWindowCase &c : kWindows) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<QWidget> window = c.Show(size);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_EQ(window->screen(), TestScreens::Of(size));
        const QRect frame = TestScreens::OnScreen(*window, window->frameGeometry());
        const QRect client = TestScreens::OnScreen(*window, window->geometry());
        EXPECT_TRUE(screen.contains(frame)) << "the window lies at " << frame.x() << "," << frame.y() << " "
                                            << frame.width() << "x" << frame.height();
        const std::vector<TPlaced> controls = VisibleDwellControls(*window, c.Beneath);
        ASSERT_FALSE(controls.empty());
        for (std::size_t i = 0; i < controls.size(); ++i) {
            if (controls[i].Beneath)
                continue;
            EXPECT_TRUE(client.contains(controls[i].Rect))
                << controls[i].Name.toStdString() << " reaches beyond the window";
            EXPECT_TRUE(screen.contains(controls[i].Rect))
                << controls[i].Name.toStdString() << " reaches beyond the screen";
            for (std::size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_TRUE(controls[j].Beneath || !controls[i].Rect.intersects(controls[j].Rect))
                    << controls[i].Name.toStdString() << " and " << controls[j].Name.toStdString() << " overlap";
        }
    }
}

TEST_P(DwellControlOverlap, EveryCaptionFitsItsControl)
{
    const QSize size = std::get<0>(GetParam());
    ASSERT_NE(TestScreens::Of(size), nullptr);
    for (const TWindowCase &c : kWindows) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<QWidget> window = c.Show(size);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        for (const QString &cut : CaptionFit::CutCaptions(*window))
            ADD_FAILURE() << cut.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, DwellControlOverlap,
                         ::testing::Combine(::testing::ValuesIn(TestScreens::Sizes()),
                                            ::testing::ValuesIn(ScopedLanguage::Checked())),
                         [](const ::testing::TestParamInfo<TShowing> &info) {
                             return TestScreens::Name(std::get<0>(info.param)) + "_" +
                                    std::get<1>(info.param).toStdString();
                         });

} // namespace
