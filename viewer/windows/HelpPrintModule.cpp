// Printing as a module of its own: Dwellguide opens it with the first print, so Qt's printing
// and CUPS are loaded then, not at every start of the help.
#include "THelpPrintJob.h"

extern "C" Q_DECL_EXPORT QString DwellguidePrint(QTextDocument &doc, const QString &jobTitle, QString &printer)
{
    return THelpPrintJob::Print(doc, jobTitle, printer);
}
