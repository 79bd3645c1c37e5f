#include "StartHelp.h"

#include <QCoreApplication>
#include <QProcess>

QStringList HelpArguments(const QString &Topic)
{
    return {QStringLiteral("help/englisch.txt"), Topic};
}

QString HelpProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/dwellguide");
}

void StartHelp(const QString &Topic, const QString &programPath)
{
    // No working folder is given: the viewer resolves the content path from ours. Each call
    // starts a viewer of its own, and nothing waits for it.
    QProcess::startDetached(programPath, HelpArguments(Topic));
}

void StartHelp(const QString &Topic)
{
    StartHelp(Topic, HelpProgram());
}
