#pragma once

#include "TPrintThread.h"

class QTextDocument;

// Prints a page on the default printer without ever holding up the windows: the print server is
// asked on the print thread, and a server that does not answer in time is reported as such.
// No printer object exists before the user asks to print.
class THelpPrinter : public TPrintThread {
    Q_OBJECT
public:
    using TPrintThread::TPrintThread;

    // Starts printing a copy of `doc` with `jobTitle` as the job's name and returns at once.
    // Finished follows, from the event loop. Returns false (and prints nothing) while an earlier
    // job is still being handed to the server.
    bool Print(const QTextDocument &doc, const QString &jobTitle);

protected:
    QString NoAnswer() const override;
};
