#include "TPrintJob.h"

#include "TCupsLibrary.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPrinter>
#include <cmath>

namespace {

QString NoAnswerText()
{
    return QCoreApplication::translate("TPrintJob", "The print server does not answer.");
}

// What stands between the user and a printed page, from the server's first answer; empty when
// the default printer takes jobs.
QString Problem(const TPrintServer::TAnswer &answer)
{
    switch (answer.State) {
    case TPrintServer::psReady:
        return {};
    case TPrintServer::psUnreachable:
        return QCoreApplication::translate("TPrintJob", "The print server cannot be reached (%1).").arg(answer.Reason);
    case TPrintServer::psNoDefault:
        return QCoreApplication::translate("TPrintJob", "There is no default printer.");
    case TPrintServer::psStopped:
        return QCoreApplication::translate("TPrintJob", "The default printer \"%1\" is stopped.").arg(answer.Printer);
    case TPrintServer::psNotAccepting:
        return QCoreApplication::translate("TPrintJob", "The default printer \"%1\" does not accept jobs.").arg(answer.Printer);
    case TPrintServer::psSilent:
    case TPrintServer::psFailed:
        break;
    }
    return NoAnswerText();
}

// Runs on the print thread: asks the server, builds a printer for its default printer and sends
// the picture.
QString PrintOnDefaultPrinter(const QImage &picture, double factor, const std::function<void()> &afterCheck,
                              const std::atomic<bool> &abandoned, QString &name)
{
    const QString problem = TPrintJob::CheckDefaultPrinter(name);
    if (!problem.isEmpty())
        return problem;
    if (afterCheck)
        afterCheck();

    // Qt asks the server again here, with no time limit of its own.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(name);
    printer.setDocName(QStringLiteral("Dwellpaint"));
    if (abandoned)
        return {};
    if (printer.outputFormat() != QPrinter::NativeFormat)
        return QCoreApplication::translate("TPrintJob", "The printer \"%1\" cannot be used.").arg(name);
    QPainter painter;
    if (!painter.begin(&printer))
        return QCoreApplication::translate("TPrintJob", "The picture could not be sent to the printer \"%1\".").arg(name);
    painter.drawImage(TPrintJob::PrintRect(picture.size(), factor, printer.width()), picture);
    // Qt hands the document to the print server here and does not say whether it was taken.
    const bool ended = painter.end();
    const ipp_status_t status = TCupsLibrary::LastStatus();
    if (!ended || status > IPP_STATUS_OK_EVENTS_COMPLETE)
        return QCoreApplication::translate("TPrintJob", "The printer \"%1\" rejected the picture: %2")
            .arg(name, TCupsLibrary::LastStatusText());
    return {};
}

} // namespace

QRect TPrintJob::PrintRect(QSize picture, double factor, int pageWidth)
{
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    const int w = int(std::nearbyint(picture.width() * factor));
    const int h = int(std::nearbyint(picture.height() * factor));
    const int left = (pageWidth - w) / 2;
    return QRect(left, Top, w, h);
}

QString TPrintJob::CheckDefaultPrinter(QString &printer, int timeoutMs)
{
    const TPrintServer::TAnswer answer = TPrintServer::AskDefaultPrinter(timeoutMs);
    printer = answer.Printer;
    return Problem(answer);
}

bool TPrintJob::Print(const QImage &picture, double factor)
{
    return Start([picture, factor, afterCheck = AfterCheck](const std::atomic<bool> &abandoned, QString &printer) {
        return PrintOnDefaultPrinter(picture, factor, afterCheck, abandoned, printer);
    });
}

QString TPrintJob::NoAnswer() const
{
    return NoAnswerText();
}
