/*
 * Loads the video module on demand and forwards the file name to its exported function.
 */
#include "TVideoPlayerModule.h"

#include "TOptions.h"
#include "TfrmMsg.h"

#include <QCoreApplication>
#include <QLibrary>

namespace {
using TPlay = bool (*)(QWidget *, const QString &);
}

QString TVideoPlayerModule::ModulePath()
{
    return ProgramFolder() + QStringLiteral("/modules/dwellguide-video.so");
}

bool TVideoPlayerModule::Play(QWidget *parent, const QString &fileName)
{
    // Loaded once and kept: its window is reused for every video.
    static QLibrary module;
    static TPlay play = nullptr;
    if (!play) {
        module.setFileName(ModulePath());
        // resolve loads the library if needed and returns an untyped pointer, so TPlay must match
        // the exported signature. After a failure play stays null, and the next call tries again.
        play = reinterpret_cast<TPlay>(module.resolve("DwellguidePlayVideo"));
        if (!play) {
            ShowMsg(parent, QCoreApplication::translate("TVideoPlayerModule", "The video player could not be loaded:\n%1").arg(module.errorString()),
                    mbsOK, mkError);
            return false;
        }
    }
    return play(parent, fileName);
}
