#pragma once

#include <QImage>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>

class QTimer;

// One picture printed on the default printer as a one-page document, without ever holding up
// the windows: every call into the print system (the server's first answer, building the
// printer, sending the job) runs on a thread of its own, and a server that does not answer in
// time is reported as such. The server is asked first, with a short time limit, so that a
// server that is down or hung costs the user a second; every failure comes back as a text.
class TPrintJob : public QObject {
    Q_OBJECT
public:
    explicit TPrintJob(QObject *parent = nullptr);
    ~TPrintJob() override;

    // How long the print server may take to answer the first question, in ms.
    static constexpr int ServerTimeout = 900;
    // Printer pixels from the top of the printable area to the picture.
    static constexpr int Top = 300;

    // How long the print server may take to take the whole job, in ms; the window goes on
    // meanwhile.
    int TimeLimitMs = 15000;
    // Runs on the print thread once the server has said the printer takes jobs, just before
    // the printer is built: lets a test hang the server between the two.
    std::function<void()> AfterCheck;

    // Where the picture lands on a page whose printable area is `pageWidth` printer pixels
    // wide: scaled by `factor` (halves rounded to the even neighbour), centred across, Top down.
    static QRect PrintRect(QSize picture, double factor, int pageWidth);

    // Starts printing `picture` scaled by `factor` and returns at once; Finished follows, from
    // the event loop. Returns false (and prints nothing) while an earlier job is still being
    // handed to the server.
    bool Print(const QImage &picture, double factor);
    bool Busy() const { return FJob != nullptr; }

    // Asks the print server for the default printer and whether it takes jobs now. Returns
    // empty text and the printer's name in `printer` when it does, else what is wrong. Holds
    // up the calling thread for at most `timeoutMs`.
    static QString CheckDefaultPrinter(QString &printer, int timeoutMs = ServerTimeout);

    struct TJob;

signals:
    // An empty message when the server took the job, else what went wrong; `printer` names
    // the printer the job went to (empty when none was found).
    void Finished(const QString &error, const QString &printer);

private:
    void Poll();

    std::shared_ptr<TJob> FJob;
    QTimer *FPoll;
    qint64 FStarted = 0;
};
