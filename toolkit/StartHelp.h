#pragma once

#include <QString>
#include <QStringList>

// Starts the help viewer that lies beside the running executable, opened at `Topic`, and
// returns at once. A viewer that cannot be started is not reported.
void StartHelp(const QString &Topic);

// The same with the viewer program given by path.
void StartHelp(const QString &Topic, const QString &programPath);

// The viewer's arguments: the content file, relative to the inherited working folder, and the
// topic unchanged.
QStringList HelpArguments(const QString &Topic);

// The content file of the user's language, relative to the program folder: the German help for
// a German locale when `programFolder` holds it, the English help otherwise.
QString HelpContentFile(const QString &programFolder);

// The viewer's welcome page in the program folder, chosen by the same rule.
QString WelcomePageFile(const QString &programFolder);

// The viewer executable of this program folder.
QString HelpProgram();
