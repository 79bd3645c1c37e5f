// Every window of the paint program, with the toolkit's message box and keyboard, as assistive
// technology sees it on each of the four screens: every visible control that can be acted on
// says what it is and can be pressed, and every edit field has its label. Eye-tracker users
// often use a screen reader or switch access beside the tracker, and desktop automation drives
// the programs the same way.
#include "AccessibleAudit.h"
#include "ScopedDetector.h"
#include "TECButton.h"
#include "TECDrawPad.h"
#include "TKbrd.h"
#include "TOpenFileListForm1.h"
#include "TOpenForm.h"
#include "TSaveFileListForm1.h"
#include "TSaveForm.h"
#include "TestScreens.h"
#include "TfrmColor.h"
#include "TfrmMain.h"
#include "TfrmMenu.h"
#include "TfrmMsg.h"
#include "TfrmNumber.h"
#include "TfrmOptions.h"
#include "TfrmTools.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct TWindowCase {
    const char *Name;
    std::function<std::unique_ptr<QWidget>()> Make;
};

template <class Window> std::unique_ptr<QWidget> Make()
{
    return std::make_unique<Window>();
}

std::unique_ptr<QWidget> MessageBox()
{
    auto msg = std::make_unique<TfrmMsg>(nullptr);
    // Three answers and the help button: every button the box can show.
    msg->Prepare(QStringLiteral("Save the picture?"), mbsYesNoCancel, mkQuestion, QStringLiteral("Save"));
    return msg;
}

void PrintTo(const TWindowCase &c, std::ostream *os)
{
    *os << c.Name;
}

const TWindowCase kWindows[] = {
    {"MainWindow", Make<TfrmMain>},
    {"ToolsPalette", Make<TfrmTools>},
    {"ColourChooser", Make<TfrmColor>},
    {"NumberChooser", Make<TfrmNumber>},
    {"GermanKeyboard", [] { return std::unique_ptr<QWidget>(std::make_unique<TKbrd>(nullptr, klGerman)); }},
    {"EnglishKeyboard", [] { return std::unique_ptr<QWidget>(std::make_unique<TKbrd>(nullptr, klEnglish)); }},
    {"SpanishKeyboard", [] { return std::unique_ptr<QWidget>(std::make_unique<TKbrd>(nullptr, klSpanish)); }},
    {"Menu", Make<TfrmMenu>},
    {"Options", Make<TfrmOptions>},
    {"SaveDialog", Make<TSaveForm>},
    {"SaveFolderBrowser", Make<TSaveFileListForm1>},
    {"OpenDialog", Make<TOpenForm>},
    {"OpenFileBrowser", Make<TOpenFileListForm1>},
    {"MessageBox", MessageBox},
};

class AccessibleWindow : public ::testing::TestWithParam<std::tuple<TWindowCase, QSize>> {
protected:
    ScopedDetector detector;
};

TEST_P(AccessibleWindow, EveryControlHasANameAndItsAction)
{
    const auto &[c, size] = GetParam();
    const std::unique_ptr<QWidget> window = c.Make();
    if (!TestScreens::PutOn(*window, size))
        GTEST_SKIP() << "no screen of " << TestScreens::Name(size);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QApplication::processEvents();
    const QStringList faults = AccessibleAudit::Faults(*window);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Windows, AccessibleWindow,
                         ::testing::Combine(::testing::ValuesIn(kWindows), ::testing::ValuesIn(TestScreens::Sizes())),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).Name) + "_" +
                                    TestScreens::Name(std::get<1>(info.param));
                         });

} // namespace
