// The dwell image and dwell button on real widgets: clicks, cursors, press feedback.
#include "ScopedDetector.h"
#include "TControlUnit.h"
#include "TECButton.h"
#include "TECImage.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Gives the controls a detector of their own with a fake pointer, and a window to live in.
class DwellControls : public ::testing::Test {
protected:
    DwellControls() { window.resize(400, 300); }

    ScopedDetector detector;
    FakePointer *pointer = detector.pointer;
    TControlUnit *unit = detector.unit.get();
    QWidget window;
};

class CountingImage : public TECImage {
public:
    using TECImage::TECImage;
    void Stare(QObject *sender) override
    {
        ++stares;
        lastSender = sender;
    }
    int stares = 0;
    QObject *lastSender = nullptr;
};

TEST_F(DwellControls, ImageClickFiresItsStareAlsoInWatchMode)
{
    auto *image = new CountingImage(&window);
    image->setGeometry(10, 10, 100, 50);
    window.show();
    for (bool watch : {false, true}) {
        unit->WatchMode = watch;
        image->stares = 0;
        QTest::mouseClick(image, Qt::LeftButton, {}, QPoint(20, 20));
        EXPECT_EQ(image->stares, 1) << "watch mode " << watch;
        EXPECT_EQ(image->lastSender, image);
    }
}

TEST_F(DwellControls, ButtonClickFiresOnlyOutsideWatchModeButGroupingStillWorks)
{
    auto *watchButton = new TECButton(&window);
    auto *workButton = new TECButton(&window);
    watchButton->setGeometry(10, 10, 80, 40);
    workButton->setGeometry(100, 10, 80, 40);
    for (TECButton *b : {watchButton, workButton}) {
        b->SetGroupIndex(1);
        b->WatchButton = true;
    }
    workButton->SetDown(true);
    int fired = 0;
    QObject *sender = nullptr;
    watchButton->OnStare = [&](QObject *s) {
        ++fired;
        sender = s;
    };
    window.show();

    QTest::mouseClick(watchButton, Qt::LeftButton);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(sender, watchButton);

    unit->WatchMode = true;
    QTest::mouseClick(workButton, Qt::LeftButton);
    QTest::mouseClick(watchButton, Qt::LeftButton);
    EXPECT_EQ(fired, 1) << "no button fires on a click in watch mode";
    EXPECT_TRUE(watchButton->Down()) << "the grouping still sets the clicked button down";
    EXPECT_FALSE(workButton->Down());
}

TEST_F(DwellControls, ClickHandlerSetByTheWindowRunsInWatchModeToo)
{
    auto *key = new TECButton(&window);
    int clicks = 0;
    key->OnClick = [&](QObject *) { ++clicks; };
    window.show();
    unit->WatchMode = true;
    QTest::mouseClick(key, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

TEST_F(DwellControls, CursorChangeNudgesThePointerOnceAndNotForTheSameId)
{
    auto *image = new TECImage(&window);
    pointer->pos = QPoint(900, 700); // elsewhere on the screen
    image->SetCursorStyle(ecsEye);
    EXPECT_EQ(image->CursorId(), crStareEye);
    EXPECT_EQ(pointer->warps, (std::vector<QPoint>{QPoint(901, 700), QPoint(900, 700)}));
    EXPECT_EQ(image->cursor().shape(), Qt::BitmapCursor);

    pointer->warps.clear();
    image->ChangeCursor(crStareEye);
    EXPECT_TRUE(pointer->warps.empty());
    // A button only stores its style; it gets the cursor when the detector handles it.
    auto *button = new TECButton(&window);
    button->CursorStyle = ecsCross;
    EXPECT_EQ(button->CursorId(), 0);
    EXPECT_TRUE(pointer->warps.empty());
}

TEST_F(DwellControls, PressShowsARedRectangleWithYellowOutlineAtTheButtonsCurrentPlace)
{
    auto *button = new TECButton(&window);
    button->setText(QStringLiteral("OK"));
    button->setGeometry(20, 30, 90, 50);
    window.show();

    for (QRect place : {QRect(20, 30, 90, 50), QRect(150, 100, 120, 70)}) {
        button->setGeometry(place);
        button->ShowPressed(true);
        QWidget *overlay = button->PressOverlay();
        ASSERT_NE(overlay, nullptr);
        EXPECT_TRUE(overlay->isVisible());
        EXPECT_EQ(overlay->geometry(), place);
        const QImage shot = window.grab().toImage();
        EXPECT_EQ(shot.pixelColor(place.center()), QColor(Qt::red));
        EXPECT_EQ(shot.pixelColor(place.topLeft()), QColor(Qt::yellow));
        EXPECT_EQ(shot.pixelColor(place.bottomRight()), QColor(Qt::yellow));
        button->ShowPressed(false);
        EXPECT_FALSE(overlay->isVisible());
        EXPECT_NE(window.grab().toImage().pixelColor(place.center()), QColor(Qt::red));
    }
}

TEST_F(DwellControls, FormActivityFollowsTheWindowThatHoldsTheControl)
{
    auto *image = new TECImage(&window);
    TECImage loose;
    EXPECT_TRUE(loose.IsFormActive()) << "no window around it";
    window.show();
    QApplication::setActiveWindow(&window);
    EXPECT_TRUE(image->IsFormActive());
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    EXPECT_FALSE(image->IsFormActive());
}

TEST_F(DwellControls, PointerMovesReachTheDetectorAndADestroyedControlLeavesIt)
{
    auto *button = new TECButton(&window);
    button->setGeometry(10, 10, 80, 40);
    window.show();
    QTest::mouseMove(button, QPoint(30, 20));
    EXPECT_EQ(unit->Current(), static_cast<IEyeControl *>(button));
    EXPECT_EQ(unit->LastX(), 30);
    EXPECT_EQ(unit->TimerInterval(), 1000);
    delete button;
    EXPECT_EQ(unit->Current(), nullptr);
    EXPECT_EQ(unit->TimerInterval(), 0);
}

TEST_F(DwellControls, DwellOnAButtonRunsItsHandlerWithTheDetectorAsSender)
{
    auto *button = new TECButton(&window);
    button->setGeometry(10, 10, 80, 40);
    QObject *sender = nullptr;
    button->OnStare = [&](QObject *s) { sender = s; };
    window.show();
    QApplication::setActiveWindow(&window);
    button->EyeMouseMove({}, 5, 5);
    pointer->pos = button->mapToGlobal(QPoint(5, 5));
    unit->TimerTick();
    EXPECT_EQ(button->CursorId(), crStareHandDown);
    EXPECT_FALSE(button->Down()) << "the warning phase does not change the button's look";
    unit->TimerTick();
    EXPECT_EQ(sender, unit);
    EXPECT_EQ(button->CursorId(), crStareHand);
}

} // namespace
