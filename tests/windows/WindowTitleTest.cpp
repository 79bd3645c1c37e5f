// Every window of the paint program names itself in words in its title: under a window
// manager the title bar is where the user reads which window is open, and a form's internal
// name ("frmNumber") tells nobody anything.
#include "ScopedDetector.h"
#include "TKbrd.h"
#include "TOpenFileListForm1.h"
#include "TOpenForm.h"
#include "TSaveFileListForm1.h"
#include "TSaveForm.h"
#include "TfrmColor.h"
#include "TfrmMain.h"
#include "TfrmMenu.h"
#include "TfrmMsg.h"
#include "TfrmNumber.h"
#include "TfrmOptions.h"
#include "TfrmTools.h"

#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct TTitleCase {
    const char *Name;
    std::function<std::unique_ptr<QWidget>()> Make;
    const char *Title;
};

template <class Window> std::unique_ptr<QWidget> Make()
{
    return std::make_unique<Window>();
}

const TTitleCase kWindows[] = {
    {"MainWindow", Make<TfrmMain>, "Dwellpaint"},
    {"ToolsPalette", Make<TfrmTools>, "Tools"},
    {"ColourChooser", Make<TfrmColor>, "Color"},
    {"NumberChooser", Make<TfrmNumber>, "Number chooser"},
    {"Keyboard", [] { return std::unique_ptr<QWidget>(std::make_unique<TKbrd>(nullptr)); }, "Virtual Keyboord"},
    {"Menu", Make<TfrmMenu>, "Menu"},
    {"Options", Make<TfrmOptions>, "Options"},
    {"SaveDialog", Make<TSaveForm>, "Save"},
    {"SaveFolderBrowser", Make<TSaveFileListForm1>, "Please select your destination path..."},
    {"OpenDialog", Make<TOpenForm>, "Load"},
    {"OpenFileBrowser", Make<TOpenFileListForm1>, "Please select the file you want to load..."},
    {"MessageBox", [] { return std::unique_ptr<QWidget>(std::make_unique<TfrmMsg>(nullptr)); }, "Message"},
};

class WindowTitle : public ::testing::TestWithParam<TTitleCase> {
protected:
    ScopedDetector detector;
};

TEST_P(WindowTitle, SaysWhatTheWindowIsInWords)
{
    const std::unique_ptr<QWidget> window = GetParam().Make();
    const QString title = window->windowTitle();
    EXPECT_EQ(title, QString::fromLatin1(GetParam().Title));
    // No form or class name: "frmMsg", "TfrmNumber", "fmHelpView".
    EXPECT_FALSE(QRegularExpression(QStringLiteral("^T?f?(rm|m)[A-Z]\\w*$")).match(title).hasMatch()) << title.toStdString();
    EXPECT_NE(title, window->objectName());
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowTitle, ::testing::ValuesIn(kWindows),
                         [](const auto &info) { return std::string(info.param.Name); });

} // namespace
