// The look check in the real Dwellpaint, worked by an eye whose tracker puts the pointer 30 px
// to the right of where it looks: the real pointer, moved by xdotool with a fixation's jitter,
// lies that far beside every point the eye is aimed at. Opened from the options window, its
// five dots looked at and its result put to use, the offset is in the settings file and the
// looks land where the eye is: a button beside the one under the pointer fires. Each screen
// size runs these on its own server, where the window must lie on the screen with its dots,
// its controls and its texts whole. The first start offers the check once.
#include "CaptionFit.h"
#include "GazePointer.h"
#include "GazeTrace.h"
#include "IEyeControl.h"
#include "ManualClock.h"
#include "PaintSession.h"
#include "TControlUnit.h"
#include "TECButton.h"
#include "TestProgramFolder.h"
#include "TfrmCalibration.h"
#include "TfrmMain.h"
#include "TfrmMenu.h"
#include "TfrmOptions.h"
#include "WaitUntil.h"
#include "XDesktop.h"

#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QSettings>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr int kDwellMs = 450 + 200;
// Where the tracker puts the pointer, relative to where the eye looks.
constexpr QPoint kOffset(30, 0);
// The measurement's allowance: the rests' medians under σ 5 px jitter.
constexpr int kAllowance = 4;
constexpr double kSigma = 5;
const QColor kPanel(253, 252, 155);
const QString kMain = QStringLiteral("Dwellpaint");
const QString kMenu = QStringLiteral("Menu");
const QString kOptions = QStringLiteral("Options");
const QString kCheck = QStringLiteral("Look check");

enum { MenuOptions = 7 };

class LookCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(desktop.Open()) << "no X server (run under xvfb-run)";
        ASSERT_TRUE(folder.Valid());
        ASSERT_TRUE(folder.AddBuiltProgram(QStringLiteral("dwellpaint")));
        screen = QRect(QPoint(0, 0), QGuiApplication::primaryScreen()->size());
        layout = TfrmMain::ComputeLayout(screen.size(), QSize(800, 600));
    }
    void TearDown() override
    {
        gaze.Stop();
        const QString shots = qEnvironmentVariable("DWELL_E2E_SHOTS");
        if (!shots.isEmpty())
            desktop.Grab(screen).save(shots + QStringLiteral("/lookcheck_%1x%2_%3.png")
                                                  .arg(screen.width())
                                                  .arg(screen.height())
                                                  .arg(QString::fromLatin1(
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name())));
        paint.Stop();
    }

    void WriteSettings(const QByteArray &more)
    {
        ASSERT_TRUE(folder.WriteSettings("[Dwellpaint]\nStarePhase1=450\nStarePhase2=200\nStepSize=50\n" + more));
    }
    void StartPaint()
    {
        desktop.MoveTo(screen.center());
        ASSERT_TRUE(paint.Start()) << "the main window did not appear";
        // The bottom strip is drawn: the panel's ground left of the colour swatches.
        ASSERT_TRUE(WaitUntil([&] { return desktop.Pixel(layout.ECBHold.topRight() + QPoint(6, 4)) == kPanel; },
                              10000));
    }
    QByteArray SettingsFile() const
    {
        QFile file(folder.File(QStringLiteral("Dwellpaint.ini")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString Setting(const QString &key) const
    {
        for (const QByteArray &line : SettingsFile().split('\n')) {
            const QByteArray l = line.trimmed();
            if (l.startsWith(key.toLatin1() + '='))
                return QString::fromLatin1(l.mid(key.size() + 1));
        }
        return {};
    }

    // The eye looks from where it is over to `eye` and rests there with jitter; the tracker
    // moves the pointer `kOffset` beside every sample. It goes on resting after the test stops
    // waiting: an eye does not vanish.
    bool Look(QPoint eye, qint64 ms)
    {
        TGazeTrace trace(60, kSigma, ++seed);
        trace.BlinkEveryMs = 2000;
        trace.Fixate(lastEye, 40).LookAt(eye, ms);
        lastEye = eye;
        std::vector<TGazeSample> samples = trace.Samples();
        for (TGazeSample &s : samples)
            s.pos += QPointF(kOffset);
        return gaze.Play(samples);
    }
    // The eye looks at `eye` until the control the look lands on fires.
    bool DwellWithEye(QPoint eye, int deadlineMs = 6000)
    {
        return Look(eye, deadlineMs + 2000) && desktop.AwaitFire(deadlineMs);
    }
    // Before the offset is known, the pointer lands kOffset beside the eye: the eye aims half
    // that short of a button's centre, so that both lie well inside it.
    bool DwellOnBefore(QPoint centre) { return DwellWithEye(centre - kOffset / 2); }
    bool Shown(const QString &title) { return WaitUntil([&] { return desktop.WindowShown(title); }, 5000); }
    bool Gone(const QString &title) { return WaitUntil([&] { return !desktop.WindowShown(title); }, 5000); }

    QPoint OnOptions(TECButton *TfrmOptions::*control) const
    {
        TfrmOptions twin;
        twin.FitTo(screen);
        return desktop.WindowRect(kOptions).topLeft() + (twin.*control)->geometry().center();
    }
    void OpenOptions()
    {
        ASSERT_TRUE(DwellOnBefore(desktop.WindowRect(kMain).topLeft() + QPoint(screen.width() / 2, 28))) << "MENU";
        ASSERT_TRUE(Shown(kMenu));
        const QPoint options =
            desktop.WindowRect(kMenu).topLeft() + TfrmMenu::ComputeLayout(screen.width())[MenuOptions].center();
        ASSERT_TRUE(DwellOnBefore(options)) << "Options";
        ASSERT_TRUE(Shown(kOptions));
    }

    // The share of the offer button's place that shows the bottom strip's ground.
    double PanelShareAtTheOffer() const
    {
        const QImage shot = desktop.Grab(layout.ECBTakeBack.translated(desktop.WindowRect(kMain).topLeft()));
        int panel = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                panel += shot.pixelColor(x, y) == kPanel;
        return double(panel) / std::max(1, shot.width() * shot.height());
    }

    // The check's window as the program shows it on this screen: the same class at the real
    // window's place, with this process's fonts (the same machine's) and not mapped, so that
    // its controls' places and its texts' room can be read.
    struct TTwin {
        explicit TTwin(QRect shown)
        {
            window.setAttribute(Qt::WA_DontShowOnScreen);
            window.setGeometry(shown);
            window.show();
        }
        // The visible controls that lie off the screen or whose caption is cut.
        QStringList Faults(QRect screen) const
        {
            QStringList faults = CaptionFit::CutCaptions(window);
            for (const QWidget *w : window.findChildren<QWidget *>()) {
                if (!w->isVisible() || !dynamic_cast<const IEyeControl *>(w))
                    continue;
                const QRect r(w->mapTo(&window, QPoint(0, 0)) + window.geometry().topLeft(), w->size());
                if (!screen.contains(r))
                    faults << CaptionFit::Describe(w, r) + QStringLiteral(" lies off the screen");
            }
            return faults;
        }
        // Runs the dots with an eye seen `offset` away, on a clock of the twin's own.
        void MeasureWith(QPointF offset)
        {
            auto owned = std::make_unique<ManualClock>();
            ManualClock &clock = *owned;
            ControlUnit->SetClock(std::move(owned));
            window.ECBStartStare(nullptr);
            for (int i = 0; i < 1000 && window.Stage() == TfrmCalibration::TStage::Dots; ++i) {
                clock.now += 16;
                window.TakeSample((window.DotOnScreen() + offset).toPoint());
            }
            ControlUnit->SetClock(nullptr);
        }
        TfrmCalibration window;
    };

    XDesktop desktop;
    TestProgramFolder folder;
    PaintSession paint{folder, desktop};
    GazePointer gaze;
    QRect screen;
    TfrmMain::TLayout layout;
    QPoint lastEye{320, 240};
    std::uint32_t seed = 3200;
};

TEST_F(LookCheck, FromTheOptionsTheFiveDotsMeasureTheTrackersOffsetAndTheLooksLandWhereTheEyeIs)
{
    WriteSettings("LookCheckOffered=1\n");
    StartPaint();
    OpenOptions();
    ASSERT_TRUE(DwellOnBefore(OnOptions(&TfrmOptions::ECBLookCheck)))
        << "Look check";
    ASSERT_TRUE(Shown(kCheck)) << "the look check did not open";
    const QRect shown = desktop.WindowRect(kCheck);
    EXPECT_EQ(shown, screen) << "the check covers the screen";

    TTwin twin(shown);
    for (const QString &fault : twin.Faults(screen))
        ADD_FAILURE() << "introduction: " << fault.toStdString();
    ASSERT_TRUE(DwellOnBefore(shown.topLeft() + twin.window.ECBStart->geometry().center())) << "Start";

    const auto dots = TfrmCalibration::DotPlaces(shown.size());
    for (int i = 0; i < TfrmCalibration::DotCount; ++i) {
        const QPoint dot = shown.topLeft() + dots[size_t(i)].toPoint();
        SCOPED_TRACE(i);
        const QRect disc(dot - QPoint(TfrmCalibration::DotRadius, TfrmCalibration::DotRadius),
                         QSize(2 * TfrmCalibration::DotRadius + 1, 2 * TfrmCalibration::DotRadius + 1));
        EXPECT_TRUE(screen.contains(disc)) << "the dot reaches beyond the screen";
        ASSERT_TRUE(WaitUntil([&] { return desktop.Pixel(dot) == QColor(Qt::red); }, 10000))
            << "dot " << i << " is not shown at " << dot.x() << "," << dot.y();
        ASSERT_TRUE(Look(dot, TfrmCalibration::DotTimeoutMs));
        // The next dot comes once the look has rested on this one; the last leads to the result.
        ASSERT_TRUE(WaitUntil([&] { return desktop.Pixel(dot) != QColor(Qt::red); }, TfrmCalibration::DotTimeoutMs))
            << "the look's rest on dot " << i << " was not seen";
    }

    // The result, then "Use it": the offset is in use and kept.
    twin.MeasureWith(QPointF(kOffset));
    ASSERT_EQ(twin.window.Stage(), TfrmCalibration::TStage::Result);
    for (const QString &fault : twin.Faults(screen))
        ADD_FAILURE() << "result: " << fault.toStdString();
    ASSERT_TRUE(DwellOnBefore(shown.topLeft() + twin.window.ECBUse->geometry().center())) << "Use it";
    ASSERT_TRUE(Gone(kCheck)) << "the check stays open after Use it";
    ASSERT_TRUE(WaitUntil([&] { return desktop.HasFocus(kOptions); }, 5000));
    // A key at its default (0) is left out of the file.
    ASSERT_FALSE(Setting(QStringLiteral("LookOffsetX")).isEmpty()) << "no offset in the settings file:\n"
                                                                  << SettingsFile().toStdString();
    const int x = Setting(QStringLiteral("LookOffsetX")).toInt();
    const int y = Setting(QStringLiteral("LookOffsetY")).toInt();
    std::printf("[ MEASURED ] %dx%d: offset %d, %d (the tracker's: %d, %d)\n", screen.width(), screen.height(), x, y,
                kOffset.x(), kOffset.y());
    EXPECT_NEAR(x, kOffset.x(), kAllowance);
    EXPECT_NEAR(y, kOffset.y(), kAllowance);
    EXPECT_EQ(Setting(QStringLiteral("LookOffsetOn")), QStringLiteral("1"));

    // The eye on the dwell time's down button, 10 px inside its right edge: the pointer lies
    // on the up button beside it. Only the look with the offset taken out lands on down.
    TfrmOptions options;
    options.FitTo(screen);
    const QRect down = options.ECBFixDown->geometry().translated(desktop.WindowRect(kOptions).topLeft());
    const QRect up = options.ECBFixUp->geometry().translated(desktop.WindowRect(kOptions).topLeft());
    const QPoint eye(down.right() - 10, down.center().y());
    ASSERT_TRUE(up.contains(eye + kOffset)) << "the pointer is meant to lie on the up button";
    // The pointer's own control shows its cursor, so the dwell is seen by what it does: the
    // dwell time's field changes from 650 to 600. Its first two digits are watched; the text
    // cursor blinks behind the last.
    const QRect field = options.txtFixtime->geometry().translated(desktop.WindowRect(kOptions).topLeft());
    const QRect digits(field.topLeft(),
                       QSize(4 + options.txtFixtime->fontMetrics().horizontalAdvance(QStringLiteral("65")), field.height()));
    const QImage before = desktop.Grab(digits);
    ASSERT_TRUE(Look(eye, 6000));
    ASSERT_TRUE(WaitUntil([&] { return desktop.Grab(digits) != before; }, 5000)) << "the dwell time did not change";
    ASSERT_TRUE(DwellWithEye(options.ECBOK->geometry().translated(desktop.WindowRect(kOptions).topLeft()).center()))
        << "OK";
    ASSERT_TRUE(Gone(kOptions));
    // 650 ms less one step of 50; the warning time stays 200.
    EXPECT_TRUE(WaitUntil([&] { return Setting(QStringLiteral("StarePhase1")) == QStringLiteral("400"); }, 3000))
        << "StarePhase1=" << Setting(QStringLiteral("StarePhase1")).toStdString()
        << " (500: the up button under the pointer fired)";
    EXPECT_EQ(Setting(QStringLiteral("LookOffsetOn")), QStringLiteral("1")) << "OK keeps the offset on";
}

TEST_F(LookCheck, TheFirstStartOffersTheCheckOnceAndTheOfferLeadsIntoIt)
{
    WriteSettings(QByteArray());
    StartPaint();
    ASSERT_TRUE(WaitUntil([&] { return PanelShareAtTheOffer() < 0.5; }, 5000)) << "no offer at the first start";
    const QRect offer = layout.ECBTakeBack.translated(desktop.WindowRect(kMain).topLeft());
    EXPECT_TRUE(screen.contains(offer));
    ASSERT_TRUE(DwellOnBefore(offer.center())) << "the offer";
    ASSERT_TRUE(Shown(kCheck)) << "the offer did not lead into the check";
    TTwin twin(desktop.WindowRect(kCheck));
    ASSERT_TRUE(DwellOnBefore(twin.window.geometry().topLeft() + twin.window.ECBLeave->geometry().center())) << "Leave";
    ASSERT_TRUE(Gone(kCheck));
    EXPECT_EQ(Setting(QStringLiteral("LookCheckOffered")), QStringLiteral("1"));
    EXPECT_NE(Setting(QStringLiteral("LookOffsetOn")), QStringLiteral("1")) << "Leave takes out nothing";
    // Once used, the offer is gone from the strip.
    EXPECT_TRUE(WaitUntil([&] { return PanelShareAtTheOffer() > 0.5; }, 3000));

    gaze.Stop();
    paint.Stop();
    StartPaint();
    ASSERT_TRUE(Look(offer.center() - kOffset / 2, 6 * kDwellMs));
    EXPECT_FALSE(desktop.WarnsWithin(3 * kDwellMs)) << "something counts where the offer was";
    EXPECT_GT(PanelShareAtTheOffer(), 0.5) << "the offer came back at the next start";
    EXPECT_FALSE(desktop.WindowShown(kCheck));
}

} // namespace
