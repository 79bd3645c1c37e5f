#include "THelpPrinter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPrinter>
#include <QTextDocument>
#include <QThread>
#include <QTimer>
#include <cups/cups.h>
#include <mutex>
#include <thread>

struct THelpPrinter::TJob {
    std::mutex Lock;
    bool Done = false;
    QString Error;
    QString Printer;
};

namespace {

QString CupsError()
{
    return QString::fromUtf8(cupsLastErrorString());
}

// Runs on the print thread: finds the default printer, prints the document on it and asks the
// server whether it took the job. `name` gets the printer's name once it is known.
QString PrintOnDefaultPrinter(QTextDocument &doc, const QString &jobTitle, QString &name)
{
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (!dest) {
        const ipp_status_t status = cupsLastError();
        if (status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || status == IPP_STATUS_ERROR_INTERNAL)
            return QCoreApplication::translate("THelpPrinter", "The page cannot be printed: the print server cannot be reached (%1).").arg(CupsError());
        return QCoreApplication::translate("THelpPrinter", "The page cannot be printed: no printer is set up as the default printer.");
    }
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
    const ipp_status_t status = cupsLastError();
    if (printer.printerState() == QPrinter::Error || status > IPP_STATUS_OK_EVENTS_COMPLETE)
        return QCoreApplication::translate("THelpPrinter", "The page could not be printed: the printer \"%1\" refused the job (%2).")
            .arg(name, CupsError());
    return {};
}

} // namespace

THelpPrinter::THelpPrinter(QObject *parent) : QObject(parent), FPoll(new QTimer(this))
{
    FPoll->setInterval(50);
    connect(FPoll, &QTimer::timeout, this, &THelpPrinter::Poll);
}

THelpPrinter::~THelpPrinter() = default;

bool THelpPrinter::Print(const QTextDocument &doc, const QString &jobTitle)
{
    if (FJob)
        return false;
    auto job = std::make_shared<TJob>();
    // The copy belongs to no thread until the print thread takes it.
    QTextDocument *copy = doc.clone();
    copy->moveToThread(nullptr);
    std::thread([job, copy, jobTitle] {
        copy->moveToThread(QThread::currentThread());
        QString printer;
        const QString error = PrintOnDefaultPrinter(*copy, jobTitle, printer);
        delete copy;
        const std::lock_guard<std::mutex> lock(job->Lock);
        job->Error = error;
        job->Printer = printer;
        job->Done = true;
    }).detach();
    FJob = job;
    FStarted = QDateTime::currentMSecsSinceEpoch();
    FPoll->start();
    return true;
}

void THelpPrinter::Poll()
{
    QString error;
    QString printer;
    {
        const std::lock_guard<std::mutex> lock(FJob->Lock);
        if (FJob->Done) {
            error = FJob->Error;
            printer = FJob->Printer;
        } else if (QDateTime::currentMSecsSinceEpoch() - FStarted >= TimeLimitMs) {
            // The thread stays blocked in the server call; its result is dropped.
            error = QCoreApplication::translate("THelpPrinter", "The page cannot be printed: the print server does not answer.");
        } else {
            return;
        }
    }
    FPoll->stop();
    FJob.reset();
    emit Finished(error, printer);
}
