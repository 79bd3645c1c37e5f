// The dwell controls as assistive technology sees them: a named button whose press fires the
// control as a completed dwell does, only where a dwell could; the number slider with its value;
// the picture and palette, acted on at a place, with no press.
#include "ScopedDetector.h"
#include "TECButton.h"
#include "TECImage.h"
#include "TECTrackBar.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Holds one dwell button in a window that is not shown yet, so each test can set up its state
// before or after showing it. The button's handler records its senders in fired, which is how the
// tests tell a firing from none.
class AccessibleControls : public ::testing::Test {
protected:
    AccessibleControls()
    {
        window.resize(400, 300);
        button = new TECButton(&window);
        button->setGeometry(10, 10, 100, 50);
        button->OnStare = [this](QObject *sender) {
            fired << sender;
            // The press is shown while the handler runs, as after a dwell.
            overlayHiddenWhenFired = !button->PressOverlay() || button->PressOverlay()->isHidden();
        };
    }

    // The interface belongs to Qt's accessibility cache, so callers must not delete it.
    static QAccessibleInterface *Of(QWidget *w) { return QAccessible::queryAccessibleInterface(w); }

    // Only asks for the press. The handler runs later from the event queue, so a test has to call
    // processEvents() before it looks at the result.
    static void Press(QWidget *w)
    {
        QAccessibleInterface *iface = Of(w);
        // A fatal assertion in a helper leaves only the helper: the calling test goes on after it.
        ASSERT_NE(iface->actionInterface(), nullptr);
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }

    // Declared before the window so that it is destroyed after it: the child controls still have
    // their detector to leave when the window deletes them.
    ScopedDetector detector;
    TControlUnit *unit = detector.unit.get();
    QWidget window;
    // Owned by the window as its child. A test may delete it earlier, as Qt then takes it off the
    // window's list of children.
    TECButton *button;
    QList<QObject *> fired;
    bool overlayHiddenWhenFired = false;
};

TEST_F(AccessibleControls, PressFiresTheButtonAsADwellDoesOnceTheRequestIsAnswered)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Press(button);
    // Assistive technology waits for the answer to its request; a handler may run a modal window.
    EXPECT_TRUE(fired.isEmpty());
    QApplication::processEvents();
    ASSERT_EQ(fired.size(), 1);
    // The detector is the sender, as for a dwell: a click would name the button.
    EXPECT_EQ(fired[0], unit);
    EXPECT_TRUE(overlayHiddenWhenFired);
    // The flag checked above is also true when there is no overlay at all, so this check is what
    // proves that one was made for the press.
    ASSERT_NE(button->PressOverlay(), nullptr) << "the press was never shown";
}

TEST_F(AccessibleControls, ImagePressFiresItsStare)
{
    auto *image = new TECImage(&window);
    image->setGeometry(10, 100, 100, 50);
    int stares = 0;
    image->OnStare = [&](QObject *) { ++stares; };
    window.show();
    QAccessibleInterface *iface = Of(image);
    EXPECT_EQ(iface->role(), QAccessible::Button);
    EXPECT_EQ(iface->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    Press(image);
    QApplication::processEvents();
    EXPECT_EQ(stares, 1);
}

// One reason why a dwell could not fire. Arrange runs once the window is shown and just before the
// press, so it changes a live control.
struct TRefusedCase {
    const char *Name;
    std::function<void(QWidget &window, TECButton &button, TControlUnit &unit)> Arrange;
};

class AccessibleRefused : public AccessibleControls, public ::testing::WithParamInterface<TRefusedCase> {};

// Where a dwell could not fire the control, the press fires nothing either.
TEST_P(AccessibleRefused, PressFiresNothing)
{
    window.show();
    GetParam().Arrange(window, *button, *unit);
    Press(button);
    QApplication::processEvents();
    EXPECT_TRUE(fired.isEmpty());
}

// The last argument names each test after its case, so the names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    DwellControls, AccessibleRefused,
    ::testing::Values(TRefusedCase{"Hidden", [](QWidget &, TECButton &b, TControlUnit &) { b.hide(); }},
                      TRefusedCase{"Disabled", [](QWidget &, TECButton &b, TControlUnit &) { b.setEnabled(false); }},
                      TRefusedCase{"WatchModeSuspendsIt", [](QWidget &, TECButton &, TControlUnit &u) { u.WatchMode = true; }},
                      TRefusedCase{"UnderAModalWindow",
                                   [](QWidget &w, TECButton &, TControlUnit &) {
                                       // The dialog is a child of the window and is deleted with
                                       // it. show() returns at once, where exec() would hold the
                                       // test up.
                                       auto *modal = new QDialog(&w, Qt::Dialog);
                                       modal->setModal(true);
                                       modal->show();
                                   }}),
    [](const auto &info) { return std::string(info.param.Name); });

// The counterpart of the refused case WatchModeSuspendsIt: the mode is the same, and only the
// button's own WatchButton mark lets the press through.
TEST_F(AccessibleControls, WatchButtonFiresInWatchMode)
{
    button->WatchButton = true;
    unit->WatchMode = true;
    window.show();
    Press(button);
    QApplication::processEvents();
    EXPECT_EQ(fired.size(), 1);
}

TEST_F(AccessibleControls, GoneBeforeTheQueuedPressRunsFiresNothing)
{
    window.show();
    Press(button);
    // The press is already queued here, so the queued call must not reach the deleted button when
    // the events are processed.
    delete button;
    QApplication::processEvents();
    EXPECT_TRUE(fired.isEmpty());
}

TEST_F(AccessibleControls, NameIsTheGivenOneElseTheCaptionWithoutMnemonic)
{
    button->setText(QStringLiteral("&Cancel"));
    EXPECT_EQ(Of(button)->text(QAccessible::Name), QStringLiteral("Cancel"));
    // The keyboard's ampersand key.
    button->setText(QStringLiteral("&&"));
    // A doubled ampersand in a caption stands for one literal ampersand, so taking out the
    // mnemonic must leave "&" and not an empty name.
    EXPECT_EQ(Of(button)->text(QAccessible::Name), QStringLiteral("&"));
    button->setAccessibleName(QStringLiteral("Cancel the colour"));
    EXPECT_EQ(Of(button)->text(QAccessible::Name), QStringLiteral("Cancel the colour"));
}

TEST_F(AccessibleControls, GroupedButtonSaysWhetherItIsDown)
{
    auto *other = new TECButton(&window);
    button->SetGroupIndex(1);
    other->SetGroupIndex(1);
    button->SetDown(true);
    EXPECT_TRUE(Of(button)->state().checkable);
    EXPECT_TRUE(Of(button)->state().checked);
    // Buttons of one group exclude each other: setting this one down releases the first, and its
    // accessible state has to follow.
    other->SetDown(true);
    EXPECT_FALSE(Of(button)->state().checked);
}

TEST_F(AccessibleControls, ImageActedOnAtAPlaceOffersNoPress)
{
    auto *palette = new TECImage(&window);
    // A press carries no position, so a control that needs one offers no action. Its action
    // interface still exists, with an empty list of names.
    palette->PickByPlace = true;
    window.show();
    QAccessibleInterface *iface = Of(palette);
    EXPECT_EQ(iface->role(), QAccessible::Canvas);
    EXPECT_TRUE(iface->actionInterface()->actionNames().isEmpty());
}

TEST_F(AccessibleControls, SliderOffersItsValueWithinItsRange)
{
    auto *slider = new TECTrackBar(&window);
    slider->setGeometry(10, 100, 300, 40);
    slider->SetMax(14);
    slider->SetMin(5);
    slider->SetValue(6);
    QList<int> changes;
    slider->OnChange = [&](QObject *) { changes << slider->Value(); };
    window.show();
    QAccessibleInterface *iface = Of(slider);
    EXPECT_EQ(iface->role(), QAccessible::Slider);
    QAccessibleValueInterface *value = iface->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toInt(), 6);
    EXPECT_EQ(value->minimumValue().toInt(), 5);
    EXPECT_EQ(value->maximumValue().toInt(), 14);
    // 20 lies above the maximum of 14 and is cut to 14. The decrease then steps down by one to 13.
    // Both changes reach OnChange at once, without the event queue, so the list reads 14, 13.
    value->setCurrentValue(20);
    iface->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    EXPECT_EQ(changes, (QList<int>{14, 13}));
    EXPECT_EQ(iface->text(QAccessible::Value), QStringLiteral("13"));
}

} // namespace
