/*
 * Sorts a program's arguments by plain string comparison. Answer decodes argv, has InfoText choose
 * a text and prints it; Operands is a separate pass that splits arguments into operands and an
 * unknown option. Both passes stop looking for options at "--".
 */
#include "TCommandLine.h"

#include <cstdio>

QString TCommandLine::Version()
{
    return QStringLiteral(DWELL_VERSION);
}

QString TCommandLine::InfoText(const QStringList &arguments, const QString &program, const QString &help)
{
    for (const QString &argument : arguments) {
        if (argument == QLatin1String("--"))
            break;
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
            return help;
        if (argument == QLatin1String("--version") || argument == QLatin1String("-V"))
            return program + QLatin1Char(' ') + Version() + QLatin1Char('\n');
    }
    return QString();
}

bool TCommandLine::Answer(int argc, char **argv, const QString &program, const QString &help)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const QString text = InfoText(arguments, program, help);
    // Empty text stands for "nothing asked", so the help text passed in must not be empty.
    if (text.isEmpty())
        return false;
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
    return true;
}

QStringList TCommandLine::Operands(const QStringList &arguments, QString *unknownOption)
{
    QStringList operands;
    bool options = true;
    for (const QString &argument : arguments) {
        if (options && argument == QLatin1String("--")) {
            // Only the first "--" is dropped: "a -- -b --" yields a, -b and --.
            options = false;
        } else if (options && argument.size() > 1 && argument.startsWith(QLatin1Char('-'))) {
            // The caller's string must start out empty, or its old content would hide the option
            // found.
            if (unknownOption && unknownOption->isEmpty())
                *unknownOption = argument;
        } else {
            // A lone "-" lands here too, being only one character long.
            operands << argument;
        }
    }
    return operands;
}
