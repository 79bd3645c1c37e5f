#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A program folder of the test's own, as a user's installation looks: the programs side by
// side with Dwellpaint.ini beside them. The settings and the help viewer a program finds are
// those of this folder, so a test decides both.
class TestProgramFolder {
public:
    TestProgramFolder();

    bool Valid() const { return FDir.isValid(); }
    // Leaves the folder on the disk after the test, for a look at what the programs left there.
    void KeepAfterwards() { FDir.setAutoRemove(false); }
    QString Path() const { return FDir.path(); }
    QString File(const QString &name) const { return FDir.filePath(name); }

    // Copies a program built into the build tree's program folder (build/bin), e.g. "dwellpaint".
    bool AddBuiltProgram(const QString &name);
    // Copies the program at `source` under the name `name`, e.g. a stand-in as "dwellguide".
    bool AddProgram(const QString &source, const QString &name);
    // The real help viewer with the shipped help content, as a user gets them.
    bool AddRealViewer();
    // The stand-in viewer of the tests as "dwellguide"; it reports in ViewerLog().
    bool AddStandInViewer();
    QString ViewerLog() const { return File(QStringLiteral("viewer.log")); }
    // The stand-in's report so far; empty while nothing has started it.
    QByteArray ViewerReport() const;

    bool WriteSettings(const QByteArray &contents);

    // Where the build tree keeps the programs and the test programs.
    static QString BuildPrograms();
    static QString BuildTestPrograms();

private:
    QTemporaryDir FDir;
};
