#pragma once

#include <QImage>
#include <QString>

// Prints through the printing module, loaded from the program folder on the first print: the
// print system's libraries (Qt's printing, CUPS and what they bring) are not loaded at every
// start of the paint program.
class TPrintModule {
public:
    // TPrintJob::Print in the module; a module that cannot be loaded comes back as the text
    // for the user, as any other printing failure does.
    static QString Print(const QImage &picture, double factor, QString *printer);
    // Where the module is looked for.
    static QString ModulePath();
};
