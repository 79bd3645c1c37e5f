// The look check window, worked by looks alone: a gaze player dwells on its buttons and rests
// on its dots, with the tracker's offset added.
#include "LookCheckDriver.h"

#include <QLabel>
#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr QSize kScreen(1280, 1024);

// Fixture that shows the window over a 1280 x 1024 area, points the gaze player at it alone and
// records help topics and questions in lists. Questions are answered with maOK at once.
class LookCheckWindow : public ::testing::Test {
protected:
    LookCheckWindow()
    {
        ShowActiveAt(check, QRect(QPoint(0, 0), kScreen));
        player.Windows = {&check};
        check.HelpStarter = [this](const QString &topic) { helpTopics << topic; };
        check.AskUser = [this](const QString &msg, TMsgButtons, TMsgKind, const QString &) {
            asked << msg;
            return maOK;
        };
    }
    // This body runs before any member is destroyed, so the window is hidden while the player and
    // the lists its hooks write to still exist.
    ~LookCheckWindow() override { check.hide(); }

    // The returned function copies sigma and seed and builds a new trace on each call, so every
    // rest made with it starts from the same seed.
    TEyeRest Noisy(double sigma, std::uint32_t seed)
    {
        return [sigma, seed](QPointF at, qint64 ms) {
            TGazeTrace trace(60, sigma, seed);
            trace.Fixate(at, ms);
            return trace.Samples();
        };
    }

    // Must stay declared before the driver, whose initializer takes it: members are built in the
    // order of declaration.
    TGazePlayer player{TOptions::DefaultGazeFilterCutoff, TOptions::DefaultGazeFilterBeta};
    TLookCheckDriver driver{player};
    TfrmCalibration check;
    QStringList helpTopics;
    QStringList asked;
};

TEST_F(LookCheckWindow, FiveDotsMeasureTheOffsetAndUseItTakesItOutOfTheLooksAndKeepsIt)
{
    driver.offset = QPointF(30, -12);
    const auto places = TfrmCalibration::DotPlaces(kScreen);
    EXPECT_EQ(places[0], QPointF(640, 512)) << "the middle first";
    // At this size a dot must lie at least 191 pixels from the left and right edges and 152.6 from
    // the top and bottom.
    for (const QPointF &p : places) {
        // Far enough from every edge for a tracker.
        EXPECT_GE(std::min(p.x(), kScreen.width() - 1 - p.x()), 0.15 * kScreen.width() - 1);
        EXPECT_GE(std::min(p.y(), kScreen.height() - 1 - p.y()), 0.15 * kScreen.height() - 1);
    }
    EXPECT_FALSE(check.ECBUse->isVisible());
    driver.RunDots(Noisy(8, 3), check);
    ASSERT_EQ(check.Stage(), TfrmCalibration::TStage::Result);
    ASSERT_TRUE(check.Measured().has_value());
    EXPECT_NEAR(check.Measured()->x(), 30, 2);
    EXPECT_NEAR(check.Measured()->y(), -12, 2);
    // The stored offset is in whole pixels and is compared with the rounded measurement, not with
    // 30 and -12: a measured 30.6 passes above but is stored as 31.
    const int x = int(std::lround(check.Measured()->x()));
    const int y = int(std::lround(check.Measured()->y()));
    EXPECT_EQ(check.lblText->text(), TfrmCalibration::OffsetText(*check.Measured()));
    EXPECT_TRUE(check.ECBUse->isVisible() && check.ECBAgain->isVisible() && check.ECBLeave->isVisible());

    driver.DwellOn(Noisy(8, 4), check.ECBUse);
    EXPECT_FALSE(check.isVisible()) << "the window closes once the offset is in use";
    EXPECT_EQ(Options->LookOffsetX, x);
    EXPECT_EQ(Options->LookOffsetY, y);
    EXPECT_TRUE(Options->LookOffsetOn);
    EXPECT_EQ(player.unit->LookOffset(), QPointF(x, y));
    // A second TOptions on the same file shows that the values were written out and not just held
    // in memory.
    const TOptions reread(Options->FileName());
    EXPECT_EQ(reread.LookOffsetX, x);
    EXPECT_EQ(reread.LookOffsetY, y);
    EXPECT_TRUE(reread.LookOffsetOn);
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(LookCheckWindow, ADotNeverLookedAtGivesNoOffsetAndTryingAgainMeasuresAfresh)
{
    driver.offset = QPointF(-20, 25);
    driver.RunDots(Noisy(8, 5), check, 2);
    ASSERT_EQ(check.Stage(), TfrmCalibration::TStage::Result);
    EXPECT_FALSE(check.Measured().has_value());
    EXPECT_EQ(check.lblText->text(), TfrmCalibration::NoResultText());
    EXPECT_FALSE(check.ECBUse->isVisible()) << "nothing to use";
    EXPECT_TRUE(check.ECBAgain->isVisible());

    // Again from the result: the button lies where Start was.
    driver.DwellOn(Noisy(8, 6), check.ECBAgain);
    ASSERT_EQ(check.Stage(), TfrmCalibration::TStage::Dots);
    EXPECT_EQ(check.DotIndex(), 0);
    // The dot's place is read anew on each pass because it changes as dots are finished. The guard
    // ends the loop after ten rests if the stage never changes, and the check on Measured() then
    // fails.
    for (int guard = 0; guard < 10 && check.Stage() == TfrmCalibration::TStage::Dots; ++guard)
        driver.Rest(Noisy(8, 7 + guard), check.DotOnScreen(), 1600);
    ASSERT_TRUE(check.Measured().has_value());
    EXPECT_NEAR(check.Measured()->x(), -20, 2);
    EXPECT_NEAR(check.Measured()->y(), 25, 2);

    driver.DwellOn(Noisy(8, 20), check.ECBLeave);
    EXPECT_FALSE(check.isVisible());
    EXPECT_FALSE(Options->LookOffsetOn) << "leaving keeps the settings as they were";
    // A null point is no offset: this measurement succeeded, yet leaving passes nothing to the
    // running unit.
    EXPECT_EQ(player.unit->LookOffset(), QPointF());
}

TEST_F(LookCheckWindow, TheOffsetIsToldInPlainWords)
{
    // Positive y is lower on the screen. -12.4 is told as 12 to the left, while 0.6 beside -8 is
    // left out altogether, and 1.2 with -1.5 counts as no offset.
    const struct {
        QPointF Offset;
        const char *Text;
    } cases[] = {
        {{30, 0}, "the pointer 30 pixels to the right."},
        {{-12.4, 40}, "the pointer 12 pixels to the left and 40 pixels lower."},
        {{0.6, -8}, "the pointer 8 pixels higher."},
        {{1.2, -1.5}, "there is no offset to take out"},
    };
    for (const auto &c : cases)
        EXPECT_TRUE(TfrmCalibration::OffsetText(c.Offset).contains(QLatin1String(c.Text)))
            << TfrmCalibration::OffsetText(c.Offset).toStdString();
}

} // namespace
