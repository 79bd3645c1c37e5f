// Start of the paint program: the dwell detector, the settings, then the windows in their
// fixed order; the main window comes first and stays until the program ends, the others follow
// once its first picture is on the screen, as is the first white picture (on a thread of its
// own; the pad shows white until then). A picture kept through a crash comes back before the main window is
// shown. A picture named on the command line (the file manager's "Open
// with") is opened as the menu's Open would.
#include "ButtonLook.h"
#include "LargeBlocks.h"
#include "ScreenPlace.h"
#include "TCommandLine.h"
#include "TFontDatabaseLoader.h"
#include "TKeptCopy.h"
#include "TControlUnit.h"
#include "TDisplaySession.h"
#include "TLanguage.h"
#include "TOptions.h"
#include "TOpenFileListForm1.h"
#include "TOpenForm.h"
#include "TSaveFileListForm1.h"
#include "TSaveForm.h"
#include "TStartNotice.h"
#include "TfrmCalibration.h"
#include "TECDrawPad.h"
#include "TfrmColor.h"
#include "TfrmMain.h"
#include "TfrmMenu.h"
#include "TfrmNumber.h"
#include "TfrmOptions.h"
#include "TfrmTools.h"

#include <QApplication>
#include <QScopeGuard>
#include <QFileInfo>
#include <QIcon>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <future>

namespace {

const char *const Help = QT_TRANSLATE_NOOP(
    "main",
    "Usage: dwellpaint [PICTURE]\n"
    "A paint program operated by dwelling: every control fires when the pointer rests on it.\n"
    "\n"
    "  PICTURE        a JPEG (.jpg, .jpeg) or Windows bitmap (.bmp) file to open\n"
    "  -h, --help     show this help and end\n"
    "  -V, --version  show the version and end\n"
    "\n"
    "Settings: Dwellpaint.ini beside the program, or ~/.config/dwellpaint/Dwellpaint.ini\n"
    "where the program folder cannot be written.\n");

} // namespace

int main(int argc, char **argv)
{
    KeepLargeBlocksApart();
    // Answered before anything needs a display, in the user's language.
    {
        QCoreApplication console(argc, argv);
        const TOptions settings(TOptions::SettingsFile());
        TLanguage::Start(settings.Language);
        if (TCommandLine::Answer(argc, argv, QStringLiteral("dwellpaint"), QCoreApplication::translate("main", Help)))
            return 0;
        // Reading and moving the pointer needs X11 (under Wayland through XWayland).
        if (!TDisplaySession::ApplyPlatformChoice(argc, argv, "dwellpaint"))
            return 1;
    }

    // Reading the font configuration needs no application object: it starts before it.
    TFontDatabaseLoader fonts;
    QApplication app(argc, argv);
    fonts.ApplicationMade();
    ButtonLook::LimitPictureCache();
    const auto joinFonts = qScopeGuard([&fonts] { fonts.Join(); });
    QApplication::setApplicationName(QStringLiteral("Dwellpaint"));

    ControlUnit = new TControlUnit();
    // Loads Dwellpaint.ini from the program folder and hands the dwell times to ControlUnit.
    Options = new TOptions();
    // Before any window: each takes its texts when it is made.
    TLanguage::Start(Options->Language);

    QString unknownOption;
    const QStringList pictures = TCommandLine::Operands(QApplication::arguments().mid(1), &unknownOption);
    if (!unknownOption.isEmpty() || pictures.size() > 1) {
        const QString problem = unknownOption.isEmpty()
                                    ? QCoreApplication::translate("main", "only one picture can be opened")
                                    : QCoreApplication::translate("main", "unknown option %1").arg(unknownOption);
        std::fprintf(stderr, "dwellpaint: %s\n%s\n", qPrintable(problem),
                     qPrintable(QCoreApplication::translate("main", "Try 'dwellpaint --help' for more information.")));
        return 2;
    }

    // The picture is kept through a crash in the user's state folder; one left there by a
    // program that ended without saving or discarding it comes back now. Its folder, lock and
    // files are seen to on a thread of its own while the main window is made.
    auto keeping = std::async(std::launch::async, [] { return std::make_shared<TKeptCopy>(); });
    frmMain = new TfrmMain();
    const std::shared_ptr<TKeptCopy> keep = keeping.get();
    const bool broughtBack = frmMain->KeepCopyIn(keep);
    // The palette sets its pictures' dwell cursors as it is made, and each one nudges the pointer
    // where it is: made while the user looks on, the nudges' echoes would swallow the user's
    // first move. It is made before the main window is shown, as the main window's own are.
    frmTools = new TfrmTools();
    frmMain->RunLookCheck = [] {
        TfrmCalibration check(frmMain);
        check.Execute();
    };
    const auto makeOtherWindows = [] {
        frmNumber = new TfrmNumber();
        frmColor = new TfrmColor();
        frmMenu = new TfrmMenu();
        frmOptions = new TfrmOptions();
        OpenFileListForm1 = new TOpenFileListForm1();
        OpenForm = new TOpenForm();
        SaveFileListForm1 = new TSaveFileListForm1();
        SaveForm = new TSaveForm();
        frmMain->OpenDocumentMenu = [](TECDrawPad *pad) { frmMenu->Execute(pad); };
    };
    // The user waits for the main window's first picture: the others are made once it is on the
    // screen, and no dwell can end before they are there. With a picture to open they are made
    // at once, as it is opened through the menu window at the first turn of the event loop.
    // The windows' icon (its pictures are decoded as it is made) follows the first picture too:
    // only the window list shows it.
    if (!pictures.isEmpty())
        makeOtherWindows();
    frmMain->AfterFirstPicture = [otherWindows = pictures.isEmpty() ? makeOtherWindows : std::function<void()>()] {
        // The pad shows white until its first picture is used; that picture's fresh memory is
        // touched now, on a thread of its own, no longer competing with the window's start.
        frmMain->ECDrawPad->Paint().Document().PrepareComingPicture();
        QIcon icon(QStringLiteral(":/icons/dwellpaint.png"));
        icon.addFile(QStringLiteral(":/icons/dwellpaint_48.png"));
        QApplication::setWindowIcon(icon);
        if (otherWindows)
            otherWindows();
    };

    // Full-screen state, so that no panel covers the strips; the screen's geometry where no
    // window manager acts on the state.
    ScreenPlace::CoverScreen(*frmMain);
    frmMain->show();
    frmMain->activateWindow();
    // A settings file that is there and cannot be read is not passed over in silence; a picture
    // brought back keeps its notice in front.
    if (!Options->LoadError().isEmpty())
        frmMain->ShowNotice(broughtBack ? frmMain->Notice() + QLatin1Char(' ') + Options->LoadErrorNotice()
                                        : Options->LoadErrorNotice());
    // Kept absolute: Save writes back to it whatever the working folder is then.
    const QString picture = pictures.isEmpty() ? QString() : QFileInfo(pictures.first()).absoluteFilePath();
    QTimer::singleShot(0, frmMain, [picture, broughtBack] {
        // The notices first: a picture named on the command line opens once they are read.
        // The look check is offered once, at the first start; nothing waits for an answer. Before
        // the notices, whose box gives the focus back to the main window when it closes.
        if (!Options->LookCheckOffered) {
            Options->LookCheckOffered = true;
            Options->Save();
            frmMain->OfferLookCheck();
        }
        TStartNotice::Show(frmMain);
        if (picture.isEmpty() || !frmMenu)
            return;
        frmMenu->DrawPad = frmMain->ECDrawPad;
        // A picture that came back is not replaced without the question.
        if (!broughtBack || frmMenu->QuerySaveChanges())
            frmMenu->OpenPicture(picture);
    });
    const int result = app.exec();
    // What was handed over last reaches the disk.
    keep->Flush();
    return result;
}
