// The video player as a module of its own: Dwellguide opens it with the first video the user
// plays, so FFmpeg and Qt Multimedia are loaded then, not at every start of the help. The dwell
// toolkit it uses is the program's own (one detector, one set of settings).
#include "TVideoFrm.h"

#include <QPointer>

extern "C" Q_DECL_EXPORT bool DwellguidePlayVideo(QWidget *parent, const QString &fileName)
{
    // The one video window, reused for every video.
    static QPointer<TVideoFrm> window;
    if (!window)
        window = new TVideoFrm(parent);
    return window->Execute(fileName);
}
