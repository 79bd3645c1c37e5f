#pragma once

#include <QString>

class QTextDocument;

// The help's page printed on the default printer. Runs in the printing module, on the print
// thread: finds the default printer, prints the document on it and asks the server whether it
// took the job.
class THelpPrintJob {
public:
    // Empty text when the server took the job, else what went wrong for the user. `name` gets
    // the printer's name once it is known.
    static QString Print(QTextDocument &doc, const QString &jobTitle, QString &name);
};
