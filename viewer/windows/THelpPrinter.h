#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QTextDocument;
class QTimer;

// Prints a page on the default printer without ever holding up the windows: the print server is
// asked on a thread of its own, and a server that does not answer in time is reported as such.
// No printer object exists before the user asks to print.
class THelpPrinter : public QObject {
    Q_OBJECT
public:
    explicit THelpPrinter(QObject *parent = nullptr);
    ~THelpPrinter() override;

    // How long the print server may take to accept the job.
    int TimeLimitMs = 15000;

    // Starts printing a copy of `doc` with `jobTitle` as the job's name and returns at once.
    // Finished follows, from the event loop. Returns false (and prints nothing) while an earlier
    // job is still being handed to the server.
    bool Print(const QTextDocument &doc, const QString &jobTitle);
    bool Busy() const { return FJob != nullptr; }

    struct TJob;

signals:
    // An empty message when the server accepted the job, else what went wrong; `printer` names
    // the printer the job went to (empty when none was found).
    void Finished(const QString &error, const QString &printer);

private:
    void Poll();

    std::shared_ptr<TJob> FJob;
    QTimer *FPoll;
    qint64 FStarted = 0;
};
