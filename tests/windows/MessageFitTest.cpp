// Every message the paint program's windows show in the dwell message box shows there whole,
// in every language the program speaks. Texts with a printer name are tried with a short one,
// texts with a file and a reason with a usual path and the system's words for a full disk.
#include "ScopedLanguage.h"
#include "TfrmMsg.h"
#include "TfrmOptions.h"

#include <QCoreApplication>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

struct TMessage {
    const char *Context;
    const char *Text;
};

const TMessage kMessages[] = {
    {"TfrmMenu", "The picture has changed. Should it be saved before?"},
    {"TfrmMenu", "File already exists! Overwrite it?"},
    {"TfrmMenu", "Could not create file!"},
    {"TfrmMenu", "The file could not be opened!"},
    {"TfrmMenu", "Unknown format of the file"},
    {"TfrmMenu", "The picture will be sent to the default printer."},
    {"TfrmMenu", "The picture could not be saved!\n%1: %2"},
    {"TfrmMenu", "The picture before is still being sent to the printer."},
    {"TSaveForm", "File nam and path are missing"},
    {"TSaveForm", "Path is missing"},
    {"TSaveForm", "File name is missing"},
    {"TOpenForm", "Nothing selected"},
    {"TOpenFileListForm1", "No file selected"},
    {"TPaint", "Selected tool not yet implemented!"},
    {"TPrintJob", "The print server does not answer."},
    {"TPrintJob", "There is no default printer."},
    {"TPrintJob", "The default printer \"%1\" is stopped."},
    {"TPrintJob", "The default printer \"%1\" does not accept jobs."},
    {"TPrintJob", "The printer \"%1\" cannot be used."},
    {"TfrmOptions", "The settings file \"%1\" cannot be written (%2): the new values last only until Dwellpaint ends."},
    {"TfrmOptions", "The new language is used from the next start of Dwellpaint."},
    {"TfrmOptions", "'%1' is not a valid integer value"},
    {"TfrmOptions", "Dwell time for fixation out of range! (100 - 5000)"},
    {"TfrmOptions", "Warn time for fixation muss be lower than fixation time and positive!"},
    {"TfrmOptions", "Undo count out of range! (0 - 5)"},
    {"TfrmOptions", "Print zoom factor out of range! (1 - 5)"},
    {"TfrmOptions", "Raster width out of range! (0 - 200)"},
};

TEST(MessageFit, EveryMessageShowsWholeInTheMessageBoxInEveryLanguage)
{
    for (const QString &language : ScopedLanguage::Checked()) {
        SCOPED_TRACE(language.toStdString());
        const ScopedLanguage shown(language);
        TfrmMsg box;
        for (const TMessage &m : kMessages) {
            QString text = QCoreApplication::translate(m.Context, m.Text);
            if (text.contains(QLatin1String("%2")))
                text = text.arg(QStringLiteral("/home/someone/Dwellpaint.ini"), QStringLiteral("No space left on device"));
            else if (text.contains(QLatin1String("%1")))
                text = text.arg(QStringLiteral("PDF"));
            const bool withPath = QString::fromUtf8(m.Text).contains(QLatin1String("%2"));
            box.Prepare(text, mbsYesNoCancel, mkWarning, QStringLiteral("3.3"));
            EXPECT_LE(box.lblMessage->heightForWidth(box.lblMessage->width()), box.lblMessage->height())
                << text.toStdString();
            // Only a path makes the box grow; every other message fits its three lines.
            if (!withPath) {
                EXPECT_EQ(box.height(), 162) << text.toStdString();
            }
        }
    }
}

} // namespace
