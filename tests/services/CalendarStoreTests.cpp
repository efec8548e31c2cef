/*
 * Tests of CalendarStore, which keeps events in a folder. Saving gives an event an identifier and
 * the default calendar, and a second store on the same folder finds the event again. Events are
 * looked up by overlapping time range and optional calendar list, saving an event again replaces
 * it, and remove and save report errors through an optional string. Access answers arrive on one
 * worker thread, and saves and reads from two threads can share the store. reservation builds the
 * event every test starts from.
 */
#include "platform/services/calendar/CalendarStore.h"
#include "tests/support/ScratchFolder.h"

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <thread>

namespace {

class CalendarStoreTest : public ::testing::Test {
protected:
    // The event ends 3600 after its start and carries an alarm offset of -86400.
    static services::CalendarEvent reservation(std::string title, double start) {
        services::CalendarEvent event;
        event.title = std::move(title);
        event.location = "上海市南京西路1号";
        event.start = start;
        event.end = start + 3600;
        event.url = "http://school.example.com";
        event.notes = "notes";
        event.alarmOffset = -86400;
        return event;
    }

    testing_support::ScratchFolder m_folder{"calendar"};
};

TEST_F(CalendarStoreTest, SavedEventsAreFoundByRangeAndIdentifierAcrossStores) {
    // At start 1,000,000 the event spans 1,000,000 to 1,003,600.
    services::CalendarEvent saved = reservation("淮海店日常妆", 1'000'000);
    std::string identifier;
    {
        services::CalendarStore store(m_folder);
        ASSERT_TRUE(store.save(saved));
        EXPECT_FALSE(saved.identifier.empty());
        EXPECT_EQ(saved.calendarIdentifier, store.defaultCalendarForNewEvents().identifier);
        identifier = saved.identifier;
    }
    services::CalendarStore reopened(m_folder);
    EXPECT_EQ(reopened.event(identifier), saved);
    EXPECT_EQ(reopened.defaultCalendarForNewEvents().identifier, saved.calendarIdentifier);

    struct Range {
        double start;
        double end;
        bool found;
    };
    // An event is found only when the range overlaps it. Ending at 1,000,001 or starting at
    // 1,003,599 overlaps by one, while starting at the event's end, 1,003,600, or ending at its
    // start, 1,000,000, does not.
    for (auto const& range : {Range{999'000, 1'000'001, true}, Range{1'003'599, 1'010'000, true},
                              Range{1'003'600, 1'010'000, false}, Range{0, 1'000'000, false}}) {
        SCOPED_TRACE(range.start);
        EXPECT_EQ(reopened.events(range.start, range.end).size(), range.found ? 1u : 0u);
    }
    // Naming only another calendar filters the event out.
    EXPECT_TRUE(reopened.events(0, 2'000'000, {"another calendar"}).empty());
}

TEST_F(CalendarStoreTest, SaveReplacesRemoveDeletesAndErrorsAreReported) {
    services::CalendarStore store(m_folder);
    auto later = reservation("later", 2'000'000);
    auto earlier = reservation("earlier", 1'000'000);
    ASSERT_TRUE(store.save(later));
    ASSERT_TRUE(store.save(earlier));
    earlier.alarmOffset.reset();
    earlier.allDay = true;
    // Saving the earlier event again, with its identifier, replaces it, so the store still holds
    // two events, listed by start time.
    ASSERT_TRUE(store.save(earlier));

    auto found = store.events(0, 3'000'000);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], earlier);
    EXPECT_EQ(found[1].title, "later");

    std::string error;
    EXPECT_TRUE(store.remove(earlier.identifier, &error));
    // A second remove of the same identifier fails and fills in the error.
    EXPECT_FALSE(store.remove(earlier.identifier, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(store.events(0, 3'000'000).size(), 1u);

    // An end before the start is refused, and so is an unknown calendar, which also leaves the
    // event without an identifier.
    auto backwards = reservation("backwards", 5'000);
    backwards.end = 4'000;
    EXPECT_FALSE(store.save(backwards, &error));
    auto elsewhere = reservation("elsewhere", 5'000);
    elsewhere.calendarIdentifier = "no such calendar";
    EXPECT_FALSE(store.save(elsewhere, &error));
    EXPECT_TRUE(elsewhere.identifier.empty());
}

TEST_F(CalendarStoreTest, AccessAnswersArriveOnTheStoresOneWorkerThread) {
    services::CalendarStore store(m_folder);
    std::set<std::thread::id> answerThreads;
    struct Case {
        services::CalendarStore::AccessAnswer answer;
        bool granted;
        bool error;
    };
    for (auto const& test : {Case{services::CalendarStore::AccessAnswer::Granted, true, false},
                             Case{services::CalendarStore::AccessAnswer::Refused, false, false},
                             Case{services::CalendarStore::AccessAnswer::Error, false, true}}) {
        store.setAccessAnswer(test.answer);
        std::mutex lock;
        std::condition_variable answered;
        std::optional<std::pair<bool, bool>> received;
        std::thread::id answerThread;
        store.requestAccessToEvents([&](bool granted, std::optional<std::string> error) {
            std::lock_guard guard(lock);
            received = {granted, error.has_value()};
            answerThread = std::this_thread::get_id();
            answered.notify_one();
        });
        std::unique_lock guard(lock);
        // The test waits up to ten seconds under the lock for the callback to store its answer.
        ASSERT_TRUE(answered.wait_for(guard, std::chrono::seconds(10), [&] { return received.has_value(); }));
        EXPECT_EQ(*received, std::make_pair(test.granted, test.error));
        // The answer comes on a thread other than the test's own, and the set collects each
        // answering thread for the check below.
        EXPECT_NE(answerThread, std::this_thread::get_id());
        answerThreads.insert(answerThread);
    }
    EXPECT_EQ(answerThreads.size(), 1u) << "no thread per request is left behind";
}

TEST_F(CalendarStoreTest, OneBackgroundThreadAndTheMainThreadShareTheStore) {
    services::CalendarStore store(m_folder);
    std::thread background([&] {
        for (int i = 0; i < 50; ++i) {
            // Background saves start at multiples of 10,000 and main saves 5,000 later, so no two
            // share a start, and all of them fall inside 0 to 1,000,000.
            auto event = reservation("background", 10'000.0 * i);
            EXPECT_TRUE(store.save(event));
        }
    });
    for (int i = 0; i < 50; ++i) {
        auto event = reservation("main", 10'000.0 * i + 5'000);
        EXPECT_TRUE(store.save(event));
        store.events(0, 1'000'000);
    }
    background.join();
    // All 100 saves from both threads are found.
    EXPECT_EQ(store.events(0, 1'000'000).size(), 100u);
}

} // namespace
