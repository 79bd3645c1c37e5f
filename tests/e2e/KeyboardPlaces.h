#pragma once
// Where the on-screen keyboard puts its keys on a screen of a given size: the tests lay out a
// keyboard of their own and read the places, so they follow every layout change.
#include "TECButton.h"
#include "TKbrd.h"

#include <QPoint>
#include <QSize>
#include <QString>

// The centre of the key that types `character` (lower case), or a null point when none does.
inline QPoint KeyboardKeyCentre(const QString &character, QSize screen)
{
    TKbrd keyboard;
    keyboard.ApplyLayout(screen);
    for (int key = 1; key <= TKbrd::KeyCount; ++key)
        if (TKbrd::KeyLower(key) == character)
            return keyboard.Key(key)->geometry().center();
    return {};
}

inline QPoint KeyboardOKCentre(QSize screen)
{
    TKbrd keyboard;
    keyboard.ApplyLayout(screen);
    return keyboard.ECOK->geometry().center();
}
