#pragma once

#include <QMap>
#include <QProcess>
#include <QRect>
#include <QStringList>

// A program started for an end-to-end test that reports what happens on its standard output,
// one line per event.
class ProgramUnderTest {
public:
    ProgramUnderTest(const QString &program, const QStringList &arguments = {}, const QString &workingFolder = {});
    ~ProgramUnderTest();

    bool Started() const { return FStarted; }
    // Waits for the next line starting with `prefix`; returns its words, or nothing on timeout.
    // Lines before it are kept for WaitFor calls with other prefixes.
    QStringList WaitFor(const QString &prefix, int timeoutMs);
    // Lines that arrived so far and start with `prefix`, without waiting.
    QStringList Seen(const QString &prefix);
    // Screen rectangles the program announced with "control NAME x y w h".
    QRect Control(const QString &name);
    void Forget();

private:
    void Pump(int timeoutMs);

    QProcess FProcess;
    bool FStarted = false;
    QByteArray FPartial;
    QStringList FLines;
    QMap<QString, QRect> FControls;
};
