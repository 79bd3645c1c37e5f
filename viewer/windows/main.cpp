// Start of the help viewer: the dwell detector, the settings (only the dwell times are used
// here; the viewer never writes them), then the main window, which loads the help content file
// named on the command line, the chooser and the video window.
#include "TControlUnit.h"
#include "TOptions.h"
#include "TfrmChooseHelpText.h"
#include "TVideoFrm.h"
#include "TfmHelpView.h"
#include "TfrmMain.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>

int main(int argc, char **argv)
{
    // Reading and warping the pointer needs X11 (under Wayland through XWayland).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dwellguide"));
    QIcon icon(QStringLiteral(":/icons/dwellguide.png"));
    icon.addFile(QStringLiteral(":/icons/dwellguide_48.png"));
    QApplication::setWindowIcon(icon);

    ControlUnit = new TControlUnit();
    Options = new TOptions();

    // [help file [topic]]: split at blanks by the shell, as given.
    TfrmMain window(QApplication::arguments().mid(1));
    frmChooseHelpText = new TfrmChooseHelpText(&window);
    // The one video window, reused for every video.
    auto *video = new TVideoFrm(&window);
    window.HelpView->PlayVideo = [video](const QString &fileName) { video->Execute(fileName); };
    // Without a window manager a maximise request changes nothing: cover the screen.
    window.setGeometry(window.screen()->geometry());
    window.show();
    window.activateWindow();
    return app.exec();
}
