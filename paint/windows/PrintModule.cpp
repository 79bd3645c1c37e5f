// Printing as a module of its own: Dwellpaint opens it with the first print, so Qt's printing
// and CUPS are loaded then, not at every start.
#include "TPrintJob.h"

extern "C" Q_DECL_EXPORT QString DwellpaintPrint(const QImage &picture, double factor, QString *printer)
{
    return TPrintJob::Print(picture, factor, printer);
}
