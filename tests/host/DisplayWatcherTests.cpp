#include "platform/host/DisplayWatcher.h"
#include "tests/support/LoopFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace {

class DisplayWatcherTest : public testing_support::LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        ASSERT_EQ(::pipe(m_connection), 0);
    }
    void TearDown() override {
        m_watcher.reset();
        ::close(m_connection[0]);
        ::close(m_connection[1]);
        LoopTest::TearDown();
    }

    // Watches a connection that never has anything to read; each turn rearms the watcher at once.
    void watch() {
        m_watcher = std::make_unique<host::DisplayWatcher>(m_connection[0], [this] {
            ++turns;
            m_watcher->rearm();
        });
    }

    int turns{0};

private:
    int m_connection[2]{-1, -1};
    std::unique_ptr<host::DisplayWatcher> m_watcher;
};

// A signal's wake-up (a snapshot asked for) gives one turn; then the watcher rests again.
TEST_F(DisplayWatcherTest, ASignalsWakeUpGivesOneTurnAndTheWatcherRestsAgain) {
    watch();
    host::DisplayWatcher::wakeFromSignal();
    ASSERT_TRUE(waitUntil("the turn", [&] { return turns > 0; }));
    loop().runUntil([&] { return turns > 1; }, 0.3);
    EXPECT_EQ(turns, 1) << "the wake-up was not taken: the watcher keeps waking the loop";
}

} // namespace
