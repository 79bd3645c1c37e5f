#include "StartHelp.h"

#include "TControlUnit.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QWidget>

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
    // A viewer slow to come up must not be started again by a look still resting on the help
    // button: the button waits for a fresh look.
    if (ControlUnit)
        if (auto *button = dynamic_cast<QWidget *>(ControlUnit->Current()))
            ControlUnit->AwaitFreshLook(button);
}

void StartHelp(const QString &Topic)
{
    StartHelp(Topic, HelpProgram());
}
