#pragma once

#include <QString>

class QWidget;

// Plays the help's videos through the player module, loaded from the program folder on the
// first video: most pages have none, and the help starts without the video libraries.
class TVideoPlayerModule {
public:
    // Plays fileName in the player's window over `parent`; a player that cannot be loaded is
    // reported in the dwell message box. Returns whether the video was played.
    static bool Play(QWidget *parent, const QString &fileName);
    // Where the module is looked for.
    static QString ModulePath();
};
