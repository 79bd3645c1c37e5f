#pragma once
// Where the on-screen keyboard puts its keys on a screen of a given size: the tests lay out a
// keyboard of their own in the layout the program under test uses and read the places, so they
// follow every layout change.
#include "TECButton.h"
#include "TKbrd.h"

#include <QList>
#include <QLocale>
#include <QPoint>
#include <QSize>
#include <QString>

// The layout a program started by the test gets when its settings name none: it follows the
// language of the environment it inherits from the test, as this process does.
inline TKeyLayout LanguageKeyboardLayout()
{
    return TKbrd::LayoutFor(QString(), QLocale::system().language());
}

// The centre of the key that types `character` in the lower state, or a null point when none
// does.
inline QPoint KeyboardKeyCentre(const QString &character, QSize screen, TKeyLayout layout)
{
    TKbrd keyboard(nullptr, layout);
    keyboard.ApplyLayout(screen);
    for (int key = 1; key <= TKbrd::KeyCount; ++key)
        if (TKbrd::KeyLower(layout, key) == character)
            return keyboard.Key(key)->geometry().center();
    return {};
}

inline QPoint KeyboardOKCentre(QSize screen, TKeyLayout layout)
{
    TKbrd keyboard(nullptr, layout);
    keyboard.ApplyLayout(screen);
    return keyboard.ECOK->geometry().center();
}

// The places to dwell on, in order, to type `text` on a keyboard that starts with "Unlock
// Caps" down: Caps Lock before a character only a key's upper state gives, Unlock Caps before
// the next lower one. Empty when a character is on no key.
inline QList<QPoint> KeyboardDwellsFor(const QString &text, QSize screen, TKeyLayout layout)
{
    TKbrd keyboard(nullptr, layout);
    keyboard.ApplyLayout(screen);
    QList<QPoint> dwells;
    bool caps = false;
    for (const QChar c : text) {
        int lower = 0, upper = 0;
        for (int key = 1; key <= TKbrd::KeyCount; ++key) {
            if (!lower && TKbrd::KeyLower(layout, key) == c)
                lower = key;
            else if (!upper && TKbrd::KeyUpper(layout, key) == c)
                upper = key;
        }
        if (!lower && !upper)
            return {};
        if (caps != !lower) {
            caps = !lower;
            dwells << (caps ? keyboard.ECCaps : keyboard.ECUnCaps)->geometry().center();
        }
        dwells << keyboard.Key(lower ? lower : upper)->geometry().center();
    }
    return dwells;
}
