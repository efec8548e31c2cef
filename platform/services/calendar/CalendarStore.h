#pragma once

#include "platform/core/BackgroundQueue.h"
#include "platform/core/SqliteDatabase.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace services {

struct Calendar {
    std::string identifier;
    std::string title;
};

struct CalendarEvent {
    // Given by the store when the event is first saved.
    std::string identifier;
    // The default calendar for new events when left empty at the first save.
    std::string calendarIdentifier;
    std::string title;
    std::string location;
    // Seconds since 1970.
    double start{0};
    double end{0};
    bool allDay{false};
    std::string url;
    std::string notes;
    // One alarm, in seconds relative to the start (negative: before it).
    std::optional<double> alarmOffset;

    bool operator==(const CalendarEvent&) const = default;
};

// The device calendar: a local store in one SQLite file of the given folder, kept in step with an
// iCalendar file beside it ("Calendar.ics") that desktop calendars can subscribe to, there while the store
// holds an event. Every method may be
// called from any thread; one lock keeps the calls apart.
class CalendarStore {
public:
    enum class AccessAnswer { Granted, Refused, Error };
    // Whether access was granted, and the error of a request that failed.
    using AccessCompletion = std::function<void(bool granted, std::optional<std::string> error)>;

    static constexpr const char* exportFileName = "Calendar.ics";

    explicit CalendarStore(std::filesystem::path folder);
    ~CalendarStore();
    CalendarStore(const CalendarStore&) = delete;
    CalendarStore& operator=(const CalendarStore&) = delete;

    // Asks the user for access to events; the answer arrives on the store's own worker thread.
    void requestAccessToEvents(AccessCompletion completion);
    // The answer later requests get (granted unless set).
    void setAccessAnswer(AccessAnswer answer);

    // Made on first use when the store has none; an empty calendar when the file cannot be opened.
    Calendar defaultCalendarForNewEvents();
    // The events that overlap [start, end) in the given calendars (all when none are given), earliest
    // first.
    std::vector<CalendarEvent> events(double start, double end,
                                      const std::vector<std::string>& calendarIdentifiers = {});
    std::optional<CalendarEvent> event(const std::string& identifier);
    // Adds the event, or replaces the stored one of its identifier. A new event gets its identifier here.
    bool save(CalendarEvent& event, std::string* error = nullptr);
    // Removes the event of the identifier; false with an error when there is none.
    bool remove(const std::string& identifier, std::string* error = nullptr);

private:
    core::SqliteDatabase* database();
    std::optional<Calendar> defaultCalendar(core::SqliteDatabase& database);
    static bool calendarExists(core::SqliteDatabase& database, const std::string& identifier);
    // Rewrites the iCalendar file with every event.
    void exportEvents(core::SqliteDatabase& database);

    std::filesystem::path m_file;
    std::filesystem::path m_exportFile;
    std::mutex m_lock;
    std::unique_ptr<core::SqliteDatabase> m_database;
    AccessAnswer m_accessAnswer{AccessAnswer::Granted};
    // Answers the access requests; a store going away drops the answers not yet given.
    core::BackgroundQueue m_answers;
};

} // namespace services
