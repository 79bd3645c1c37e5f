#pragma once

// The four screen sizes every window is checked at. The headless test programs run with one
// screen of each size side by side (TestScreens.json), right of the headless platform's own
// 800 x 800 screen, which stays the primary one; so a window can be shown on a real screen of
// each size, with its real geometry and fonts.
#include <QGuiApplication>
#include <QList>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QWidget>
#include <string>

class TestScreens {
public:
    static QList<QSize> Sizes() { return {{800, 600}, {1024, 768}, {1280, 1024}, {1920, 1080}}; }

    // The screen of that size, null when the test program runs without the four screens.
    static QScreen *Of(QSize size)
    {
        for (QScreen *s : QGuiApplication::screens())
            if (s->geometry().size() == size)
                return s;
        return nullptr;
    }

    // Puts a top-level window that has not been shown yet on the screen of that size, at its
    // top-left corner, as a program started there would have it.
    static QScreen *PutOn(QWidget &window, QSize size)
    {
        QScreen *s = Of(size);
        if (s) {
            window.setScreen(s);
            window.move(s->geometry().topLeft());
        }
        return s;
    }

    // A window's rectangle relative to its screen's top-left corner.
    static QRect OnScreen(const QWidget &window, const QRect &global)
    {
        return global.translated(-window.screen()->geometry().topLeft());
    }

    static std::string Name(QSize size) { return std::to_string(size.width()) + "x" + std::to_string(size.height()); }
};
