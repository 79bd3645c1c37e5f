#pragma once

#include <QProcess>
#include <QString>

// A private session bus with the accessibility bus launcher on it, for tests that see the
// programs as assistive technology does. Both go with the object; the launcher takes its
// accessibility bus and registry with it.
class PrivateAccessibilityBus {
public:
    ~PrivateAccessibilityBus();

    // Empty when all is up; otherwise why not. `probeScript` is atspi_press.py, whose "bus"
    // mode tells when the accessibility bus is handed out.
    QString Start(const QString &probeScript);
    QString Address() const { return FAddress; }

    // The system's Python, which Debian's python3-gi and gir1.2-atspi-2.0 serve; a Python of
    // the user's own before it on the PATH would not find them.
    static QString Python();

private:
    static void Stop(QProcess &process);

    QProcess FSession;
    QProcess FLauncher;
    QString FAddress;
};
