#include "TPrintJob.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPainter>
#include <QPrinter>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <cups/cups.h>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct TPrintJob::TJob {
    std::mutex Lock;
    bool Done = false;
    QString Error;
    QString Printer;
    // Set by the window once it has told the user the server does not answer: a server that
    // wakes up later must not print what the user was told did not print.
    std::atomic<bool> Abandoned{false};
};

namespace {

// What the asking thread found; shared with it, since a hung thread may outlive the request.
struct TServerAnswer {
    std::mutex Lock;
    std::condition_variable Done;
    bool Finished = false;
    QString Error;
    QString Printer;
};

QString NoAnswer()
{
    return QCoreApplication::translate("TPrintJob", "The print server does not answer.");
}

void AskServer(const std::shared_ptr<TServerAnswer> &answer, const std::string &server, int port, int timeoutMs)
{
    QString error;
    QString printer;
    http_t *http = httpConnect2(server.c_str(), port, nullptr, AF_UNSPEC, cupsEncryption(), 1, timeoutMs, nullptr);
    if (!http) {
        // Nothing took the connection (a server that is down, a wrong address): say so, with
        // the system's reason, rather than that it is silent.
        error = QCoreApplication::translate("TPrintJob", "The print server cannot be reached (%1).")
                    .arg(QString::fromLocal8Bit(std::strerror(errno)));
    } else {
        // Gives up on a server that accepted the connection but does not answer.
        httpSetTimeout(http, timeoutMs / 1000.0, [](http_t *, void *) { return 0; }, nullptr);
        cups_dest_t *dest = cupsGetNamedDest(http, nullptr, nullptr);
        if (!dest) {
            const ipp_status_t status = cupsLastError();
            error = status == IPP_STATUS_ERROR_NOT_FOUND || status == IPP_STATUS_OK
                        ? QCoreApplication::translate("TPrintJob", "There is no default printer.")
                        : NoAnswer();
        } else {
            printer = QString::fromUtf8(dest->name);
            const char *state = cupsGetOption("printer-state", dest->num_options, dest->options);
            const char *accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
            if (state && std::string(state) == "5")
                error = QCoreApplication::translate("TPrintJob", "The default printer \"%1\" is stopped.").arg(printer);
            else if (accepting && std::string(accepting) == "false")
                error = QCoreApplication::translate("TPrintJob", "The default printer \"%1\" does not accept jobs.").arg(printer);
            cupsFreeDests(1, dest);
        }
        httpClose(http);
    }
    std::lock_guard<std::mutex> hold(answer->Lock);
    answer->Error = error;
    answer->Printer = printer;
    answer->Finished = true;
    answer->Done.notify_all();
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
    auto answer = std::make_shared<TServerAnswer>();
    // Read here: the server name and port come from the environment and client settings.
    const std::string server = cupsServer();
    const int port = ippPort();
    std::thread(AskServer, answer, server, port, timeoutMs).detach();
    std::unique_lock<std::mutex> hold(answer->Lock);
    // A little beyond the thread's own limits, which apply to each step separately.
    if (!answer->Done.wait_for(hold, std::chrono::milliseconds(timeoutMs), [&] { return answer->Finished; }))
        return NoAnswer();
    printer = answer->Printer;
    return answer->Error;
}

namespace {

// Runs on the print thread: asks the server, builds a printer for its default printer and sends
// the picture. `name` gets the printer's name once it is known.
QString PrintOnDefaultPrinter(const QImage &picture, double factor, const std::function<void()> &afterCheck,
                              const TPrintJob::TJob &job, QString &name)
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
    if (job.Abandoned)
        return {};
    if (printer.outputFormat() != QPrinter::NativeFormat)
        return QCoreApplication::translate("TPrintJob", "The printer \"%1\" cannot be used.").arg(name);
    QPainter painter;
    if (!painter.begin(&printer))
        return QCoreApplication::translate("TPrintJob", "The picture could not be sent to the printer \"%1\".").arg(name);
    painter.drawImage(TPrintJob::PrintRect(picture.size(), factor, printer.width()), picture);
    // Qt hands the document to the print server here and does not say whether it was taken.
    const bool ended = painter.end();
    const ipp_status_t status = cupsLastError();
    if (!ended || status > IPP_STATUS_OK_EVENTS_COMPLETE)
        return QCoreApplication::translate("TPrintJob", "The printer \"%1\" rejected the picture: %2")
            .arg(name, QString::fromUtf8(cupsLastErrorString()));
    return {};
}

} // namespace

TPrintJob::TPrintJob(QObject *parent) : QObject(parent), FPoll(new QTimer(this))
{
    FPoll->setInterval(50);
    connect(FPoll, &QTimer::timeout, this, &TPrintJob::Poll);
}

TPrintJob::~TPrintJob()
{
    if (FJob)
        FJob->Abandoned = true;
}

bool TPrintJob::Print(const QImage &picture, double factor)
{
    if (FJob)
        return false;
    auto job = std::make_shared<TJob>();
    // The library keeps its server per thread: the print thread asks the one this thread would.
    const std::string server = cupsServer();
    const int port = ippPort();
    std::thread([job, picture, factor, server, port, afterCheck = AfterCheck] {
        cupsSetServer(server.c_str());
        ippSetPort(port);
        QString printer;
        const QString error = PrintOnDefaultPrinter(picture, factor, afterCheck, *job, printer);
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

void TPrintJob::Poll()
{
    QString error;
    QString printer;
    {
        const std::lock_guard<std::mutex> lock(FJob->Lock);
        if (FJob->Done) {
            error = FJob->Error;
            printer = FJob->Printer;
        } else if (QDateTime::currentMSecsSinceEpoch() - FStarted >= TimeLimitMs) {
            // The thread stays blocked in the server call; whatever it finds is dropped.
            FJob->Abandoned = true;
            error = NoAnswer();
        } else {
            return;
        }
    }
    FPoll->stop();
    FJob.reset();
    emit Finished(error, printer);
}
