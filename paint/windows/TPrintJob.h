#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

// One picture printed on the default printer as a one-page document. The print server is
// asked first, off the GUI thread and with a time limit, so that a server that does not answer
// costs the user a second, not minutes; every failure comes back as a text for the user.
class TPrintJob {
public:
    // How long the print server may take to answer, in ms: the window waits no longer.
    static constexpr int ServerTimeout = 900;
    // Printer pixels from the top of the printable area to the picture.
    static constexpr int Top = 300;

    // Where the picture lands on a page whose printable area is `pageWidth` printer pixels
    // wide: scaled by `factor` (halves rounded to the even neighbour), centred across, Top down.
    static QRect PrintRect(QSize picture, double factor, int pageWidth);

    // Prints `picture`; returns empty text when the job was accepted, else what went wrong.
    // `printer`, when given, gets the name of the printer the job went to.
    static QString Print(const QImage &picture, double factor, QString *printer = nullptr);

    // Asks the print server for the default printer and whether it takes jobs now. Returns
    // empty text and the printer's name in `printer` when it does, else what is wrong.
    static QString CheckDefaultPrinter(QString &printer, int timeoutMs = ServerTimeout);
};
