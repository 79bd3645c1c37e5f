#pragma once

#include <thread>

// Reads the desktop's font configuration and list of fonts on a thread of its own while the
// program goes on making its first window: that takes as long as the rest of the start up to
// the first text measured, which then waits only for what is left of it. Qt's font database
// is thread-safe. Made after the application object; joined when destroyed.
class TFontDatabaseLoader {
public:
    TFontDatabaseLoader();
    ~TFontDatabaseLoader();
    TFontDatabaseLoader(const TFontDatabaseLoader &) = delete;
    TFontDatabaseLoader &operator=(const TFontDatabaseLoader &) = delete;

private:
    std::thread FThread;
};
