#include "THelpPrinter.h"

#include "TOptions.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLibrary>
#include <QTextDocument>
#include <QThread>
#include <QTimer>
#include <mutex>
#include <thread>

struct THelpPrinter::TJob {
    std::mutex Lock;
    bool Done = false;
    QString Error;
    QString Printer;
};


THelpPrinter::THelpPrinter(QObject *parent)
    : QObject(parent), ModuleFile(ProgramFolder() + QStringLiteral("/modules/dwellguide-print.so")), FPoll(new QTimer(this))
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
    using TPrint = QString (*)(QTextDocument &, const QString &, QString &);
    if (FModule.fileName() != ModuleFile)
        FModule.setFileName(ModuleFile);
    const auto print = reinterpret_cast<TPrint>(FModule.resolve("DwellguidePrint"));
    if (!print) {
        // Reported like any other failure, from the event loop.
        job->Error = QCoreApplication::translate("THelpPrinter", "The page cannot be printed: printing could not be loaded (%1).")
                         .arg(FModule.errorString());
        job->Done = true;
        FJob = job;
        FStarted = QDateTime::currentMSecsSinceEpoch();
        FPoll->start();
        return true;
    }
    // The copy belongs to no thread until the print thread takes it.
    QTextDocument *copy = doc.clone();
    copy->moveToThread(nullptr);
    std::thread([job, copy, jobTitle, print] {
        copy->moveToThread(QThread::currentThread());
        QString printer;
        const QString error = print(*copy, jobTitle, printer);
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
