#pragma once

#include <QString>

// The folder the user last saved a picture to or opened one from, in this run. Where no
// default folder is set, the save proposal and the browsers start there: starting every time
// at the volume list would make the user walk the same way down again after each save.
class TRecentFolder {
public:
    // Empty until a picture has been saved or opened.
    static QString Get();
    // Remembers the folder that `fileName` lies in.
    static void RememberFileOf(const QString &fileName);
    // `folder` when it is not empty, else the recent folder.
    static QString Or(const QString &folder);
    // Back to nothing remembered (a new run, a test).
    static void Forget();
};
