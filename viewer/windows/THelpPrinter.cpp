#include "THelpPrinter.h"

#include "TCupsLibrary.h"
#include "TPrintServer.h"

#include <QCoreApplication>
#include <QPrinter>
#include <QTextDocument>
#include <QThread>

namespace {

QString NoAnswerText()
{
    return QCoreApplication::translate("THelpPrinter", "The page cannot be printed: the print server does not answer.");
}

QString CupsError()
{
    return TCupsLibrary::LastStatusText();
}

// What stands between the user and a printed page, from the server's first answer; empty when
// there is a default printer to send it to. A queue that refuses jobs says so when the job
// comes.
QString Problem(const TPrintServer::TAnswer &answer)
{
    switch (answer.State) {
    case TPrintServer::psReady:
    case TPrintServer::psNotAccepting:
        return {};
    case TPrintServer::psSilent:
        return NoAnswerText();
    case TPrintServer::psNoDefault:
        return QCoreApplication::translate("THelpPrinter", "The page cannot be printed: no printer is set up as the default printer.");
    case TPrintServer::psStopped:
        // A stopped printer would take the job and hold it: the page would not come out.
        return QCoreApplication::translate("THelpPrinter", "The page cannot be printed: the printer \"%1\" is stopped.").arg(answer.Printer);
    case TPrintServer::psUnreachable:
    case TPrintServer::psFailed:
        break;
    }
    return QCoreApplication::translate("THelpPrinter", "The page cannot be printed: the print server cannot be reached (%1).")
        .arg(answer.Reason);
}

// Runs on the print thread: finds the default printer, prints the document on it and asks the
// server whether it took the job.
QString PrintOnDefaultPrinter(QTextDocument &doc, const QString &jobTitle, const std::function<void()> &afterCheck,
                              const std::atomic<bool> &abandoned, QString &name)
{
    const TPrintServer::TAnswer answer = TPrintServer::AskDefaultPrinter();
    name = answer.Printer;
    const QString problem = Problem(answer);
    if (!problem.isEmpty())
        return problem;
    if (afterCheck)
        afterCheck();

    // Qt asks the server again here, with no time limit of its own.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(name);
    if (abandoned)
        return {};
    // Without a usable printer Qt quietly switches to PDF output.
    if (printer.outputFormat() != QPrinter::NativeFormat || !printer.isValid())
        return QCoreApplication::translate("THelpPrinter", "The page cannot be printed: the printer \"%1\" cannot be used.").arg(name);
    printer.setDocName(jobTitle);
    printer.setFullPage(true);
    doc.print(&printer);
    if (printer.printerState() == QPrinter::Error || TCupsLibrary::LastStatus() > IPP_STATUS_OK_EVENTS_COMPLETE)
        return QCoreApplication::translate("THelpPrinter", "The page could not be printed: the printer \"%1\" refused the job (%2).")
            .arg(name, CupsError());
    return {};
}

} // namespace

bool THelpPrinter::Print(const QTextDocument &doc, const QString &jobTitle)
{
    if (Busy())
        return false;
    // The copy belongs to no thread until the print thread takes it.
    QTextDocument *copy = doc.clone();
    copy->moveToThread(nullptr);
    return Start([copy, jobTitle, afterCheck = AfterCheck](const std::atomic<bool> &abandoned, QString &printer) {
        copy->moveToThread(QThread::currentThread());
        const QString error = PrintOnDefaultPrinter(*copy, jobTitle, afterCheck, abandoned, printer);
        delete copy;
        return error;
    });
}

QString THelpPrinter::NoAnswer() const
{
    return NoAnswerText();
}
