// The baseline of the start-up benchmark: a bare Qt program that shows one label over the
// whole screen, built with the same Qt and flags as the programs.
#include <QApplication>
#include <QLabel>
#include <QScreen>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("A bare Qt window"));
    label.setAlignment(Qt::AlignCenter);
    label.setStyleSheet(QStringLiteral("background: white; color: black; font-size: 40px"));
    label.setGeometry(label.screen()->geometry());
    label.show();
    return app.exec();
}
