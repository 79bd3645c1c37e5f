#include "TestProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

TestProgramFolder::TestProgramFolder() = default;

QString TestProgramFolder::BuildTestPrograms()
{
    return QCoreApplication::applicationDirPath();
}

QString TestProgramFolder::BuildPrograms()
{
    return QDir(BuildTestPrograms() + QStringLiteral("/../bin")).absolutePath();
}

bool TestProgramFolder::AddProgram(const QString &source, const QString &name)
{
    const QString target = File(name);
    // QFile::copy refuses to overwrite, so an earlier program of this name has to go first; with
    // none there, the failed removal does not matter.
    QFile::remove(target);
    return QFile::copy(source, target) &&
           QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool TestProgramFolder::AddBuiltProgram(const QString &name)
{
    // The help viewer's video player lies beside it.
    if (name == QLatin1String("dwellguide") &&
        !(QDir(Path()).mkpath(QStringLiteral("modules")) &&
          AddProgram(BuildPrograms() + QStringLiteral("/modules/dwellguide-video.so"),
                     QStringLiteral("modules/dwellguide-video.so"))))
        return false;
    return AddProgram(BuildPrograms() + QLatin1Char('/') + name, name);
}

bool TestProgramFolder::AddRealViewer()
{
    if (!AddBuiltProgram(QStringLiteral("dwellguide")))
        return false;
    // The content travels with the programs when the build tree has it.
    const QString help = BuildPrograms() + QStringLiteral("/help");
    if (!QFileInfo(help).isDir())
        return true;
    QDirIterator it(help, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        // The path below help is kept, so help/a/b.png lands in help/a/b.png here. QFile::copy
        // makes no folders, hence mkpath first.
        const QString to = File(QStringLiteral("help/") + QDir(help).relativeFilePath(from));
        if (!QDir().mkpath(QFileInfo(to).path()) || !QFile::copy(from, to))
            return false;
    }
    return true;
}

bool TestProgramFolder::AddStandInViewer()
{
    return AddProgram(BuildTestPrograms() + QStringLiteral("/stand_in_viewer"), QStringLiteral("dwellguide"));
}

QByteArray TestProgramFolder::ViewerReport() const
{
    QFile log(ViewerLog());
    return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
}

bool TestProgramFolder::WriteSettings(const QByteArray &contents)
{
    // Opening for writing empties the file, so each call replaces the settings written before.
    QFile ini(File(QStringLiteral("Dwellpaint.ini")));
    return ini.open(QIODevice::WriteOnly) && ini.write(contents) == contents.size();
}
