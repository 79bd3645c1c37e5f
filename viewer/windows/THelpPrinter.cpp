#include "THelpPrinter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPrinter>
#include <QTextDocument>
#include <QThread>
#include <QTimer>
#include <cups/cups.h>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

struct THelpPrinter::TJob {
    std::mutex Lock;
    bool Done = false;
    QString Error;
    QString Printer;
    // Set once the user has been told the server does not answer: a server that wakes up
    // later must not print what the user was told did not print.
    std::atomic<bool> Abandoned{false};
};

namespace {

// How long the print server may take to name the default printer, in ms.
constexpr int ServerTimeoutMs = 900;

QString CupsError()
{
    return QString::fromUtf8(cupsLastErrorString());
}

// Runs on the print thread: finds the default printer, prints the document on it and asks the
// server whether it took the job. `name` gets the printer's name once it is known.
QString PrintOnDefaultPrinter(QTextDocument &doc, const QString &jobTitle, const std::function<void()> &afterCheck,
                              const THelpPrinter::TJob &job, QString &name)
{
    // A connection of its own, with a time limit: through the library's shared one a server
    // that is down reads as "no default printer", and one that hangs keeps the user waiting.
    http_t *http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, ServerTimeoutMs,
                                nullptr);
    if (!http)
        return QCoreApplication::translate("THelpPrinter", "The page cannot be printed: the print server cannot be reached (%1).")
            .arg(QString::fromLocal8Bit(std::strerror(errno)));
    // Gives up on a server that took the connection but does not answer.
    bool silent = false;
    httpSetTimeout(
        http, ServerTimeoutMs / 1000.0,
        [](http_t *, void *data) {
            *static_cast<bool *>(data) = true;
            return 0;
        },
        &silent);
    cups_dest_t *dest = cupsGetNamedDest(http, nullptr, nullptr);
    const ipp_status_t status = cupsLastError();
    httpClose(http);
    if (!dest) {
        // After a silent server the library reports no default printer as well.
        if (silent)
            return QCoreApplication::translate("THelpPrinter", "The page cannot be printed: the print server does not answer.");
        if (status == IPP_STATUS_ERROR_NOT_FOUND || status == IPP_STATUS_OK)
            return QCoreApplication::translate("THelpPrinter", "The page cannot be printed: no printer is set up as the default printer.");
        return QCoreApplication::translate("THelpPrinter", "The page cannot be printed: the print server cannot be reached (%1).").arg(CupsError());
    }
    name = QString::fromUtf8(dest->name);
    // A stopped printer would take the job and hold it: the page would not come out.
    const char *state = cupsGetOption("printer-state", dest->num_options, dest->options);
    const bool stopped = state && std::strcmp(state, "5") == 0;
    cupsFreeDests(1, dest);
    if (stopped)
        return QCoreApplication::translate("THelpPrinter", "The page cannot be printed: the printer \"%1\" is stopped.").arg(name);
    if (afterCheck)
        afterCheck();

    // Qt asks the server again here, with no time limit of its own.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(name);
    if (job.Abandoned)
        return {};
    // Without a usable printer Qt quietly switches to PDF output.
    if (printer.outputFormat() != QPrinter::NativeFormat || !printer.isValid())
        return QCoreApplication::translate("THelpPrinter", "The page cannot be printed: the printer \"%1\" cannot be used.").arg(name);
    printer.setDocName(jobTitle);
    printer.setFullPage(true);
    doc.print(&printer);
    if (printer.printerState() == QPrinter::Error || cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE)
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

THelpPrinter::~THelpPrinter()
{
    if (FJob)
        FJob->Abandoned = true;
}

bool THelpPrinter::Print(const QTextDocument &doc, const QString &jobTitle)
{
    if (FJob)
        return false;
    auto job = std::make_shared<TJob>();
    // The copy belongs to no thread until the print thread takes it.
    QTextDocument *copy = doc.clone();
    copy->moveToThread(nullptr);
    std::thread([job, copy, jobTitle, afterCheck = AfterCheck] {
        copy->moveToThread(QThread::currentThread());
        QString printer;
        const QString error = PrintOnDefaultPrinter(*copy, jobTitle, afterCheck, *job, printer);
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
            FJob->Abandoned = true;
            error = QCoreApplication::translate("THelpPrinter", "The page cannot be printed: the print server does not answer.");
        } else {
            return;
        }
    }
    FPoll->stop();
    FJob.reset();
    emit Finished(error, printer);
}
