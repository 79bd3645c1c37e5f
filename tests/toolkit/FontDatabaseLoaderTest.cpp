// The font loader's thread ends on every way out of a start: a program that ends before (or
// without) telling it the application object exists must not hang in its last step.
#include "TFontDatabaseLoader.h"

#include <QFontDatabase>
#include <QStringList>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {

TEST(FontDatabaseLoader, EndsWhetherOrNotTheApplicationWasMade)
{
    const struct {
        const char *Name;
        bool ApplicationMade;
        bool JoinedByName;  // else by the destructor
    } cases[] = {
        {"application made, joined", true, true},
        {"application made, destroyed", true, false},
        {"ended before the application, joined", false, true},
        {"ended before the application, destroyed", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        auto loader = std::make_unique<TFontDatabaseLoader>();
        if (c.ApplicationMade)
            loader->ApplicationMade();
        // Ended on a thread of its own: a loader that never ends leaves it behind, not the test.
        std::promise<void> done;
        std::future<void> ended = done.get_future();
        std::thread([loader = std::move(loader), join = c.JoinedByName, done = std::move(done)]() mutable {
            if (join)
                loader->Join();
            loader.reset();
            done.set_value();
        }).detach();
        ASSERT_EQ(ended.wait_for(std::chrono::seconds(20)), std::future_status::ready) << "the thread does not end";
    }
    EXPECT_FALSE(QFontDatabase::families().isEmpty());
}

} // namespace
