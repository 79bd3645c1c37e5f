#pragma once

#include <QString>
#include <QStringList>

// The language of both programs' texts. The settings' Language key ("de", "en") decides when
// it is set; else the desktop's locale does, read as the C library reads it for messages
// (LC_ALL, then LC_MESSAGES, then LANG). A language without a catalogue gets English, the
// language the texts are written in.
class TLanguage {
public:
    // The languages there is a catalogue for, English (the source texts) first.
    static QStringList Available();

    // The desktop's locale name for messages ("de_DE.UTF-8"), empty when none is set.
    static QString DesktopLocaleName();

    // The language for this Language key and desktop locale name: one of Available().
    static QString Choose(const QString &setting, const QString &desktopLocaleName);

    // Makes `language` (one of Available(), anything else counts as English) the default
    // locale and installs its catalogue and Qt's own texts for it into the running application,
    // replacing those of an earlier call. Windows made afterwards show its texts.
    static void Install(const QString &language);

    // Choose() with the desktop's locale, then Install(); returns the language in force.
    static QString Start(const QString &setting);
};
