/*
 * Prints a document on the CUPS default printer: it looks the printer up, hands the document to Qt
 * for printing, then reads the CUPS status. Each failing step returns at once with a translated
 * sentence, and an empty string means that no step reported an error.
 */
#include "THelpPrintJob.h"

#include <QCoreApplication>
#include <QPrinter>
#include <QTextDocument>
#include <cups/cups.h>

namespace {

QString CupsError()
{
    return QString::fromUtf8(cupsLastErrorString());
}

} // namespace

QString THelpPrintJob::Print(QTextDocument &doc, const QString &jobTitle, QString &name)
{
    // A null name asks for the default destination; the result belongs to the caller and must be
    // freed.
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (!dest) {
        const ipp_status_t status = cupsLastError();
        if (status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || status == IPP_STATUS_ERROR_INTERNAL)
            return QCoreApplication::translate("THelpPrinter", "The page cannot be printed: the print server cannot be reached (%1).").arg(CupsError());
        return QCoreApplication::translate("THelpPrinter", "The page cannot be printed: no printer is set up as the default printer.");
    }
    // Copied before cupsFreeDests releases the memory that dest->name points to.
    name = QString::fromUtf8(dest->name);
    cupsFreeDests(1, dest);

    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(name);
    // Without a usable printer Qt quietly switches to PDF output.
    if (printer.outputFormat() != QPrinter::NativeFormat || !printer.isValid())
        return QCoreApplication::translate("THelpPrinter", "The page cannot be printed: the printer \"%1\" cannot be used.").arg(name);
    printer.setDocName(jobTitle);
    printer.setFullPage(true);
    doc.print(&printer);
    // Read straight after printing, since a later CUPS call would replace it.
    const ipp_status_t status = cupsLastError();
    if (printer.printerState() == QPrinter::Error || status > IPP_STATUS_OK_EVENTS_COMPLETE)
        return QCoreApplication::translate("THelpPrinter", "The page could not be printed: the printer \"%1\" refused the job (%2).")
            .arg(name, CupsError());
    return {};
}

