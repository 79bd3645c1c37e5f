#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

class QTimer;

// Hands one job at a time to the print system on a thread of its own, so the windows never wait
// on the print server; a server that takes longer than the time limit is reported as silent and
// whatever it does later is dropped.
class TPrintThread : public QObject {
    Q_OBJECT
public:
    // What runs on the print thread: sends the job and returns empty text, or what went wrong.
    // `printer` gets the printer's name once it is known. `abandoned` turns true once the user
    // has been told the server does not answer: a server that wakes up later must not print
    // what the user was told did not print.
    using TWork = std::function<QString(const std::atomic<bool> &abandoned, QString &printer)>;

    explicit TPrintThread(QObject *parent = nullptr);
    ~TPrintThread() override;

    // How long the print server may take to take the whole job, in ms; the windows go on
    // meanwhile.
    int TimeLimitMs = 15000;
    // For the job to call on the print thread once the server has named its default printer,
    // just before the printer is built: lets a test hang the server between the two.
    std::function<void()> AfterCheck;

    bool Busy() const { return FJob != nullptr; }

signals:
    // An empty message when the server took the job, else what went wrong; `printer` names the
    // printer the job went to (empty when none was found).
    void Finished(const QString &error, const QString &printer);

protected:
    // Starts `work` and returns at once; Finished follows, from the event loop. Returns false
    // (and starts nothing) while an earlier job is still being handed to the server.
    bool Start(TWork work);
    // What the user reads when the time limit runs out, in the language of the moment.
    virtual QString NoAnswer() const = 0;

private:
    struct TJob;
    void Poll();

    std::shared_ptr<TJob> FJob;
    QTimer *FPoll;
    qint64 FStarted = 0;
};
