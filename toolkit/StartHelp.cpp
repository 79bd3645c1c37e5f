#include "StartHelp.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>

namespace {

// The German file when the user reads German and the program folder has it; a help that is
// missing in the user's language falls back to the English one, which is always shipped.
QString InUsersLanguage(const QString &programFolder, const QString &english, const QString &german)
{
    if (QLocale().language() == QLocale::German && QFileInfo(programFolder + QLatin1Char('/') + german).isFile())
        return german;
    return english;
}

} // namespace

QString HelpContentFile(const QString &programFolder)
{
    return InUsersLanguage(programFolder, QStringLiteral("help/englisch.txt"), QStringLiteral("help/deutsch.txt"));
}

QString WelcomePageFile(const QString &programFolder)
{
    return InUsersLanguage(programFolder, QStringLiteral("welcome.rtf"), QStringLiteral("welcome_de.rtf"));
}

QStringList HelpArguments(const QString &Topic)
{
    return {HelpContentFile(QCoreApplication::applicationDirPath()), Topic};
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
