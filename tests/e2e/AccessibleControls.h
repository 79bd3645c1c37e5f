#pragma once

#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>

// The dwell controls a program's window shows, read through AT-SPI as assistive technology
// reads them: where each lies on the screen (the part its window lets be seen), its kind and
// its name. One helper process (atspi_controls.py) answers every question, so a test can ask
// after every dwell.
class AccessibleControls {
public:
    struct TControl {
        QString Role; // "button", "slider" or "canvas" (a control that acts on the place looked at)
        QString Name;
        QRect Rect;
    };

    ~AccessibleControls();

    // Starts the helper on the accessibility bus of `env`'s session bus.
    bool Start(const QString &script, const QProcessEnvironment &env);
    // The controls of the window of process `pid` that lies at `rect`; false when the
    // accessibility tree shows no such window (yet) or the helper did not answer in time.
    bool Window(qint64 pid, QRect rect, QString *title, QList<TControl> *controls, int timeoutMs = 5000);
    // What went wrong last, for a failure's message.
    QString Error() const { return FError; }

private:
    QProcess FProcess;
    QString FScript;
    QProcessEnvironment FEnv;
    QString FError;
};
