/*
 * Warms up fontconfig and then Qt's font list on a worker thread. The worker waits between the two
 * steps until ApplicationMade or Join sets its flag under FLock.
 */
#include "TFontDatabaseLoader.h"

#include <QFontDatabase>
#include <QStringList>
#include <fontconfig/fontconfig.h>

TFontDatabaseLoader::TFontDatabaseLoader()
{
    FThread = std::thread([this] {
        // Qt's font database reads the same configuration; loaded once, it is taken as it is.
        FcInit();
        std::unique_lock<std::mutex> hold(FLock);
        FChanged.wait(hold, [this] { return FApplication || FJoining; });
        // If both flags are set, the font list is still read before the thread ends.
        if (!FApplication)
            return;
        hold.unlock();
        QFontDatabase::families();
    });
}

TFontDatabaseLoader::~TFontDatabaseLoader()
{
    Join();
}

void TFontDatabaseLoader::ApplicationMade()
{
    const std::lock_guard<std::mutex> hold(FLock);
    FApplication = true;
    FChanged.notify_all();
}

void TFontDatabaseLoader::Join()
{
    {
        const std::lock_guard<std::mutex> hold(FLock);
        FJoining = true;
        FChanged.notify_all();
    }
    // Makes a second call harmless, as when the destructor follows an explicit Join.
    if (FThread.joinable())
        FThread.join();
}
