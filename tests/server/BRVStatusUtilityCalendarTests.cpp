/*
 * Checks how BRVStatusUtility finds and deletes the calendar events saved for reservations, using
 * a calendar store kept in a scratch data folder. The fixture points the dataDir setting at that
 * folder, clears user defaults and pins the loop's wall time before it fetches the common store,
 * so each test starts from the same clock and an empty store. Tests add events with addEvent and
 * read back what is left with remainingIdentifiers. Reservation ids map to event identifiers
 * through user-default keys. Removal by id can fall back to a title search, but that search skips
 * events whose identifier is kept for another reservation.
 */
#include "platform/core/Settings.h"
#include "platform/core/UserDefaults.h"
#include "server/status/BRVStatusUtility.h"
#include "tests/support/LoopFixture.h"
#include "tests/support/ScratchFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Fixed wall time for every test, in seconds since 1970; events are placed before or after it.
constexpr double now = 1'400'000'000;
// Seconds in one day, used to space the events and as the alarm offset one day before the start.
constexpr double day = 86'400;

class ReservationCalendarTest : public testing_support::LoopTest {
protected:
    // The data folder must be set before getCommonEventStore, so the store's file lands in the
    // scratch folder that the first test checks.
    void SetUp() override {
        LoopTest::SetUp();
        core::Settings::set("dataDir", core::Value(m_folder.string()));
        core::UserDefaults::standard().reset();
        loop().setWallTime(now);
        m_store = BRVStatusUtility::getCommonEventStore();
    }
    // Releases the fixture's hold on the store before the settings that located it are reset.
    void TearDown() override {
        m_store.reset();
        core::UserDefaults::standard().reset();
        core::Settings::reset();
        LoopTest::TearDown();
    }

    // Saves the event of a reservation as the reservation screen does; returns its identifier.
    std::string addEvent(const std::string& title, double start) {
        services::CalendarEvent event;
        event.title = title;
        event.start = start;
        // Each event lasts one hour and alarms one day before it starts.
        event.end = start + 3600;
        event.alarmOffset = -day;
        event.calendarIdentifier = m_store->defaultCalendarForNewEvents().identifier;
        // The identifier is read after save, and the tests compare it with the identifiers the
        // store lists.
        EXPECT_TRUE(m_store->save(event));
        return event.identifier;
    }

    // Lists every event from time 0 to 1000 days past now; the tests' expected vectors assume the
    // events come in start-time order.
    std::vector<std::string> remainingIdentifiers() {
        std::vector<std::string> identifiers;
        for (auto const& event : m_store->events(0, now + 1000 * day))
            identifiers.push_back(event.identifier);
        return identifiers;
    }

    // Scratch folder that the dataDir setting points at.
    testing_support::ScratchFolder m_folder{"reservations"};
    std::shared_ptr<services::CalendarStore> m_store;
};

TEST_F(ReservationCalendarTest, CommonStoreLivesInTheDataFolder) {
    addEvent("淮海店日常妆", now + day);
    // A fresh getCommonEventStore call sees the event added through the fixture's store, so both
    // use the one file in the data folder.
    EXPECT_TRUE(std::filesystem::exists(m_folder / "Calendar.sqlite3"));
    EXPECT_EQ(BRVStatusUtility::getCommonEventStore()->events(now, now + 2 * day).size(), 1u);
}

TEST_F(ReservationCalendarTest, TitleRemovalTakesTheFirstUpcomingMatchWithinTheSearchSpan) {
    auto past = addEvent("淮海店日常妆", now - day);
    auto other = addEvent("徐汇店晚宴妆", now + day);
    auto first = addEvent("淮海店日常妆", now + 2 * day);
    auto second = addEvent("淮海店日常妆", now + 3 * day);

    // Of the three events with this title, the one a day before now is skipped and the one two
    // days ahead is removed; the three-day one stays, as do the other title's event and the past
    // event.
    EXPECT_TRUE(BRVStatusUtility::removeCalendarEventByReservationTitle(m_store.get(), "淮海店日常妆"));
    EXPECT_EQ(remainingIdentifiers(), (std::vector<std::string>{past, other, second}));

    // An unknown title and a null store both return false and delete nothing, as the remaining
    // count of 3 confirms.
    EXPECT_FALSE(BRVStatusUtility::removeCalendarEventByReservationTitle(m_store.get(), "no such title"));
    EXPECT_FALSE(BRVStatusUtility::removeCalendarEventByReservationTitle(nullptr, "淮海店日常妆"));
    EXPECT_EQ(remainingIdentifiers().size(), 3u);
}

TEST_F(ReservationCalendarTest, EventsBeyondTheSearchSpanAreNotFoundByTitle) {
    // Placed one minute past now + 30,758,400 seconds (356 days), outside the span the title
    // search covers, so removal fails and the event stays.
    auto distant = addEvent("淮海店日常妆", now + 30'758'400 + 60);
    EXPECT_FALSE(BRVStatusUtility::removeCalendarEventByReservationTitle(m_store.get(), "淮海店日常妆"));
    EXPECT_EQ(remainingIdentifiers(), std::vector<std::string>{distant});
}

TEST_F(ReservationCalendarTest, TwoReservationsWithTheSameTitleKeepEachTheirOwnEvent) {
    // The key for a reservation is its id appended to reservationID_; saveCalendarEventIdentifier
    // stores the event identifier under that key.
    EXPECT_EQ(BRVStatusUtility::getCalendarEventIdentifierKeyByReservationID(42), "reservationID_42");
    auto firstEvent = addEvent("淮海店日常妆", now + day);
    auto secondEvent = addEvent("淮海店日常妆", now + 2 * day);
    BRVStatusUtility::saveCalendarEventIdentifier(firstEvent, 41);
    BRVStatusUtility::saveCalendarEventIdentifier(secondEvent, 42);
    EXPECT_EQ(core::UserDefaults::standard().string("reservationID_42"), secondEvent);

    // Cancelling the second reservation must not take the first one's (earlier) event.
    EXPECT_TRUE(BRVStatusUtility::removeCalendarEventByReservationID(m_store.get(), 42, "淮海店日常妆"));
    EXPECT_EQ(remainingIdentifiers(), std::vector<std::string>{firstEvent});

    // Its event is gone: a second removal finds nothing and does not fall back to the title.
    EXPECT_FALSE(BRVStatusUtility::removeCalendarEventByReservationID(m_store.get(), 42, "淮海店日常妆"));
    EXPECT_EQ(remainingIdentifiers(), std::vector<std::string>{firstEvent});

    // No title is passed here; the identifier kept for 41 is enough to find the first event.
    EXPECT_TRUE(BRVStatusUtility::removeCalendarEventByReservationID(m_store.get(), 41));
    EXPECT_TRUE(remainingIdentifiers().empty());
}

TEST_F(ReservationCalendarTest, WithoutAKeptIdentifierTheTitleIsTheFallback) {
    auto event = addEvent("淮海店日常妆", now + day);
    // With nothing kept for 7 and no title given, there is nothing to search by, so removal fails.
    EXPECT_FALSE(BRVStatusUtility::removeCalendarEventByReservationID(m_store.get(), 7));
    EXPECT_EQ(remainingIdentifiers(), std::vector<std::string>{event});
    EXPECT_TRUE(BRVStatusUtility::removeCalendarEventByReservationID(m_store.get(), 7, "淮海店日常妆"));
    EXPECT_TRUE(remainingIdentifiers().empty());
}

TEST_F(ReservationCalendarTest, TheTitleFallbackLeavesAnotherReservationsEvent) {
    auto kept = addEvent("淮海店日常妆", now + day);
    BRVStatusUtility::saveCalendarEventIdentifier(kept, 41);
    // Reservation 43 at the same venue never had an event of its own.
    EXPECT_FALSE(BRVStatusUtility::removeCalendarEventByReservationID(m_store.get(), 43, "淮海店日常妆"));
    // The title search skips this event because its identifier is kept for reservation 41.
    EXPECT_EQ(remainingIdentifiers(), std::vector<std::string>{kept});
}

} // namespace
