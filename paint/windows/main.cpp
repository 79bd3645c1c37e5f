// Start of the paint program: the dwell detector, the settings, then the windows in their
// fixed order; the main window comes first and stays until the program ends.
#include "TControlUnit.h"
#include "TOptions.h"
#include "TOpenFileListForm1.h"
#include "TOpenForm.h"
#include "TSaveFileListForm1.h"
#include "TSaveForm.h"
#include "TfrmColor.h"
#include "TfrmMain.h"
#include "TfrmMenu.h"
#include "TfrmNumber.h"
#include "TfrmOptions.h"
#include "TfrmTools.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>

int main(int argc, char **argv)
{
    // Reading and warping the pointer needs X11 (under Wayland through XWayland).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dwellpaint"));
    QIcon icon(QStringLiteral(":/icons/dwellpaint.png"));
    icon.addFile(QStringLiteral(":/icons/dwellpaint_48.png"));
    QApplication::setWindowIcon(icon);

    ControlUnit = new TControlUnit();
    // Loads Dwellpaint.ini from the program folder and hands the dwell times to ControlUnit.
    Options = new TOptions();

    frmMain = new TfrmMain();
    frmNumber = new TfrmNumber();
    frmColor = new TfrmColor();
    frmTools = new TfrmTools();
    frmMenu = new TfrmMenu();
    frmOptions = new TfrmOptions();
    OpenFileListForm1 = new TOpenFileListForm1();
    OpenForm = new TOpenForm();
    SaveFileListForm1 = new TSaveFileListForm1();
    SaveForm = new TSaveForm();
    frmMain->OpenDocumentMenu = [](TECDrawPad *pad) { frmMenu->Execute(pad); };

    // Without a window manager a maximise request changes nothing: cover the screen.
    frmMain->setGeometry(frmMain->screen()->geometry());
    frmMain->show();
    frmMain->activateWindow();
    return app.exec();
}
