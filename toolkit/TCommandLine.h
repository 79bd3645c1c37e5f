#pragma once

#include <QString>
#include <QStringList>

// What both programs answer on the command line before they need a display: --help (-h) and
// --version (-V) print their text and end the program. "--" ends the options, so a file whose
// name starts with "-" can still be given after it.
class TCommandLine {
public:
    // The version of both programs, from the build.
    static QString Version();

    // The text that --help or --version asks for among `arguments` (without the program's name);
    // empty text when the program is to start. `help` is the program's own help text.
    static QString InfoText(const QStringList &arguments, const QString &program, const QString &help);

    // With --help or --version in argv: writes its text to standard output and returns true, so
    // that main ends with exit code 0 before it creates the application object.
    static bool Answer(int argc, char **argv, const QString &program, const QString &help);

    // The files and topics among `arguments`: a first "--" is dropped. An option that is not
    // known (a word starting with "-" before any "--") goes to `unknownOption`, the first one.
    static QStringList Operands(const QStringList &arguments, QString *unknownOption);
};
