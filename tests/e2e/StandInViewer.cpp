// A stand-in for the help viewer in end-to-end tests, placed as "dwellguide" in a test's
// program folder. Like the viewer it covers the screen and takes the focus; then it ends by
// itself (after DWELL_STANDIN_LIFETIME_MS ms of being active, 1000 by default) or on a
// signal. It appends what happened to "viewer.log" beside itself, one line each:
//   started <working folder> <arguments...>
//   active
//   ended
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <csignal>

namespace {

void Report(const QByteArray &line)
{
    QFile log(QCoreApplication::applicationDirPath() + QStringLiteral("/viewer.log"));
    if (log.open(QIODevice::Append))
        log.write(line + '\n');
}

class ViewerWindow : public QWidget {
public:
    explicit ViewerWindow(int lifetimeMs) : FLifetimeMs(lifetimeMs)
    {
        setWindowTitle(QStringLiteral("Dwellguide"));
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, QColor(255, 0, 255));
        setPalette(pal);
    }

protected:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::WindowActivate && !FActive) {
            FActive = true;
            Report("active");
            QTimer::singleShot(FLifetimeMs, qApp, &QCoreApplication::quit);
        }
        return QWidget::event(e);
    }

private:
    int FLifetimeMs;
    bool FActive = false;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    std::signal(SIGTERM, [](int) { QCoreApplication::quit(); });

    QByteArray started = "started " + QDir::currentPath().toUtf8();
    for (const QString &argument : app.arguments().mid(1))
        started += ' ' + argument.toUtf8();
    Report(started);

    bool ok = false;
    int lifetime = qEnvironmentVariableIntValue("DWELL_STANDIN_LIFETIME_MS", &ok);
    if (!ok || lifetime < 0)
        lifetime = 1000;

    ViewerWindow window(lifetime);
    window.setGeometry(window.screen()->geometry());
    window.show();
    window.activateWindow();
    // Never outlive a test that forgot it.
    QTimer::singleShot(60000, &app, &QCoreApplication::quit);
    const int result = app.exec();
    Report("ended");
    return result;
}
