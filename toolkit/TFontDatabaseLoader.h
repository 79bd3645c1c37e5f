#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

// Reads the desktop's font configuration and list of fonts on a thread of its own while the
// program goes on making its application object and first window: that takes as long as the
// rest of the start up to the first text measured, which then waits only for what is left of
// it. The configuration is read at once; Qt's font database (thread-safe) is filled once the
// application object exists.
class TFontDatabaseLoader {
public:
    // Made before the application object.
    TFontDatabaseLoader();
    // Joins, see Join.
    ~TFontDatabaseLoader();
    TFontDatabaseLoader(const TFontDatabaseLoader &) = delete;
    TFontDatabaseLoader &operator=(const TFontDatabaseLoader &) = delete;

    // The application object exists: the thread goes on to Qt's font database.
    void ApplicationMade();
    // Waits for the thread; it must have ended before the application object goes. Without
    // ApplicationMade, the thread ends after the configuration.
    void Join();

private:
    std::mutex FLock;
    std::condition_variable FChanged;
    bool FApplication = false;
    bool FJoining = false;
    std::thread FThread;
};
