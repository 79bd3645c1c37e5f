#pragma once

#include "TPrintServer.h"
#include "TPrintThread.h"

#include <QImage>
#include <QRect>
#include <QSize>

// One picture printed on the default printer as a one-page document, without ever holding up
// the windows: the server's first answer, building the printer and sending the job all happen
// on the print thread. The server is asked first, with a short time limit, so that a server that
// is down or hung costs the user a second; every failure comes back as a text.
class TPrintJob : public TPrintThread {
    Q_OBJECT
public:
    using TPrintThread::TPrintThread;

    // Printer pixels from the top of the printable area to the picture.
    static constexpr int Top = 300;

    // Where the picture lands on a page whose printable area is `pageWidth` printer pixels
    // wide: scaled by `factor` (halves rounded to the even neighbour), centred across, Top down.
    static QRect PrintRect(QSize picture, double factor, int pageWidth);

    // Starts printing `picture` scaled by `factor` and returns at once; Finished follows, from
    // the event loop. Returns false (and prints nothing) while an earlier job is still being
    // handed to the server.
    bool Print(const QImage &picture, double factor);

    // Asks the print server for the default printer and whether it takes jobs now. Returns
    // empty text and the printer's name in `printer` when it does, else what is wrong. Holds
    // up the calling thread for at most `timeoutMs`.
    static QString CheckDefaultPrinter(QString &printer, int timeoutMs = TPrintServer::Timeout);

protected:
    QString NoAnswer() const override;
};
