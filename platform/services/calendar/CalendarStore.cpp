/*
 * Keeps calendars and events in a SQLite file in the given folder and, after each change, mirrors
 * all events into an iCalendar export file. Every public call takes m_lock and goes through
 * database(), which on first use opens the file, creates the schema and writes a first export. An
 * event without a calendar goes to a default calendar, which is created on demand. Access requests
 * are answered with the preset answer through m_answers.
 */
#include "platform/services/calendar/CalendarStore.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/Log.h"
#include "platform/services/calendar/ICalendar.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>

namespace services {

namespace {

using Cell = core::SqliteDatabase::Cell;

// IF NOT EXISTS lets these statements run on every open without disturbing an existing file.
constexpr const char* schema[] = {
    "CREATE TABLE IF NOT EXISTS calendars (identifier TEXT PRIMARY KEY, title TEXT NOT NULL,"
    " is_default INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE IF NOT EXISTS events (identifier TEXT PRIMARY KEY, calendar TEXT NOT NULL, title TEXT,"
    " location TEXT, start_time REAL NOT NULL, end_time REAL NOT NULL, all_day INTEGER NOT NULL, url TEXT,"
    " notes TEXT, alarm_offset REAL)",
    "CREATE INDEX IF NOT EXISTS events_by_start ON events (start_time)",
};

constexpr const char* unavailable = "The calendar store cannot be opened.";

// Turns 16 random bytes into uppercase hex, with dashes before bytes 4, 6, 8 and 10, giving the
// 8-4-4-4-12 layout of 36 characters.
std::string newIdentifier() {
    std::random_device source;
    std::uniform_int_distribution<unsigned> byte(0, 255);
    std::string identifier;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            identifier += '-';
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02X", byte(source));
        identifier += digits;
    }
    return identifier;
}

// Accepts a cell stored as either a double or an integer; any other kind, such as NULL, gives 0.
double number(const core::SqliteDatabase::Row& row, std::string_view column) {
    auto const& cell = row.cell(column);
    if (auto const* real = std::get_if<double>(&cell))
        return *real;
    if (auto const* integer = std::get_if<int64_t>(&cell))
        return static_cast<double>(*integer);
    return 0;
}

CalendarEvent eventOf(const core::SqliteDatabase::Row& row) {
    CalendarEvent event;
    event.identifier = row.text("identifier");
    event.calendarIdentifier = row.text("calendar");
    event.title = row.text("title");
    event.location = row.text("location");
    event.start = number(row, "start_time");
    event.end = number(row, "end_time");
    event.allDay = row.integer("all_day") != 0;
    event.url = row.text("url");
    event.notes = row.text("notes");
    // A NULL offset leaves alarmOffset unset, so that no alarm and an offset of 0 stay distinct.
    if (!std::holds_alternative<std::monostate>(row.cell("alarm_offset")))
        event.alarmOffset = number(row, "alarm_offset");
    return event;
}

// Any thread may write the file: the system's clock, not the main loop's.
double now() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

bool fail(std::string* error, std::string message) {
    if (error)
        *error = std::move(message);
    return false;
}

} // namespace

CalendarStore::CalendarStore(std::filesystem::path folder)
    : m_file(folder / "Calendar.sqlite3"), m_exportFile(folder / exportFileName) {}

CalendarStore::~CalendarStore() = default;

void CalendarStore::requestAccessToEvents(AccessCompletion completion) {
    std::lock_guard guard(m_lock);
    // The answer is read under the lock when the request is made, so a later setAccessAnswer does
    // not change a request already queued.
    AccessAnswer answer = m_accessAnswer;
    m_answers.add([answer, completion = std::move(completion)] {
        if (answer == AccessAnswer::Error)
            completion(false, "The calendar access request failed.");
        else
            completion(answer == AccessAnswer::Granted, std::nullopt);
    });
}

void CalendarStore::setAccessAnswer(AccessAnswer answer) {
    std::lock_guard guard(m_lock);
    m_accessAnswer = answer;
}

core::SqliteDatabase* CalendarStore::database() {
    if (m_database)
        return m_database.get();
    std::error_code ignored;
    // Errors creating the folder are ignored; a real problem shows up as open returning null.
    std::filesystem::create_directories(m_file.parent_path(), ignored);
    auto database = core::SqliteDatabase::open(m_file);
    if (!database)
        return nullptr;
    // A failed statement returns null without keeping the database, so the next call tries
    // everything again.
    for (auto const* statement : schema) {
        if (!database->execute(statement))
            return nullptr;
    }
    m_database = std::move(database);
    // An export is written here only when none exists, so a deleted export file comes back on the
    // next open.
    if (!std::filesystem::exists(m_exportFile))
        exportEvents(*m_database);
    return m_database.get();
}

void CalendarStore::exportEvents(core::SqliteDatabase& database) {
    std::vector<CalendarEvent> all;
    // Ordered by start time and then identifier, so events at the same time always come out in the
    // same order.
    for (auto const& row : database.query("SELECT * FROM events ORDER BY start_time, identifier"))
        all.push_back(eventOf(row));
    // A calendar without an event is no valid iCalendar file: there is then no file.
    if (all.empty()) {
        std::error_code ignored;
        std::filesystem::remove(m_exportFile, ignored);
        return;
    }
    // Reservations are the user's own business: readable by the user alone.
    if (!core::writeFileAtomically(m_exportFile, ICalendar::document(all, now()), 0600, core::FolderSync::No))
        core::Log::line("CalendarStore: the iCalendar file could not be written");
}

std::optional<Calendar> CalendarStore::defaultCalendar(core::SqliteDatabase& database) {
    // LIMIT 1 picks a single row even if several are marked default.
    auto rows = database.query("SELECT identifier, title FROM calendars WHERE is_default = 1 LIMIT 1");
    if (!rows.empty())
        return Calendar{rows[0].text("identifier"), rows[0].text("title")};
    // With no default yet, a calendar named "Calendar" is created and stored as the default, so
    // the first save into an empty store makes one.
    Calendar calendar{newIdentifier(), "Calendar"};
    if (!database.execute("INSERT INTO calendars (identifier, title, is_default) VALUES (?, ?, 1)",
                          {calendar.identifier, calendar.title}))
        return std::nullopt;
    return calendar;
}

bool CalendarStore::calendarExists(core::SqliteDatabase& database, const std::string& identifier) {
    return !database.query("SELECT 1 FROM calendars WHERE identifier = ?", {identifier}).empty();
}

Calendar CalendarStore::defaultCalendarForNewEvents() {
    std::lock_guard guard(m_lock);
    auto* store = database();
    if (!store)
        return {};
    return defaultCalendar(*store).value_or(Calendar{});
}

std::vector<CalendarEvent> CalendarStore::events(double start, double end,
                                                 const std::vector<std::string>& calendarIdentifiers) {
    std::lock_guard guard(m_lock);
    auto* store = database();
    if (!store)
        return {};
    auto rows =
        store->query("SELECT * FROM events WHERE start_time < ?1 AND (end_time > ?2 OR start_time >= ?2)"
                     " ORDER BY start_time, identifier",
                     {end, start});
    std::vector<CalendarEvent> found;
    for (auto const& row : rows) {
        auto event = eventOf(row);
        // The calendar filter is applied after the query, and an empty list means every calendar.
        if (calendarIdentifiers.empty() ||
            std::ranges::find(calendarIdentifiers, event.calendarIdentifier) != calendarIdentifiers.end())
            found.push_back(std::move(event));
    }
    return found;
}

std::optional<CalendarEvent> CalendarStore::event(const std::string& identifier) {
    std::lock_guard guard(m_lock);
    auto* store = database();
    if (!store)
        return std::nullopt;
    auto rows = store->query("SELECT * FROM events WHERE identifier = ?", {identifier});
    if (rows.empty())
        return std::nullopt;
    return eventOf(rows[0]);
}

bool CalendarStore::save(CalendarEvent& event, std::string* error) {
    // Checked before taking the lock; equal start and end times are allowed.
    if (event.end < event.start)
        return fail(error, "The event ends before it starts.");
    std::lock_guard guard(m_lock);
    auto* store = database();
    if (!store)
        return fail(error, unavailable);
    std::string calendar = event.calendarIdentifier;
    if (calendar.empty()) {
        auto fallback = defaultCalendar(*store);
        if (!fallback)
            return fail(error, unavailable);
        calendar = fallback->identifier;
    } else if (!calendarExists(*store, calendar)) {
        return fail(error, "The event's calendar does not exist.");
    }
    // An existing identifier makes INSERT OR REPLACE overwrite that event's whole row, while an
    // empty one creates a new event.
    std::string identifier = event.identifier.empty() ? newIdentifier() : event.identifier;
    // An empty Cell stores NULL when there is no alarm, which eventOf reads back as no offset.
    Cell alarm = event.alarmOffset ? Cell(*event.alarmOffset) : Cell();
    bool saved = store->execute("INSERT OR REPLACE INTO events (identifier, calendar, title, location, "
                                "start_time, end_time, all_day, url,"
                                " notes, alarm_offset) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                                {identifier, calendar, event.title, event.location, event.start, event.end,
                                 int64_t{event.allDay}, event.url, event.notes, alarm});
    if (!saved)
        return fail(error, "The event could not be saved.");
    // The event is updated only after the row is written, so on failure the caller's event keeps
    // its old identifier and calendar.
    event.identifier = identifier;
    event.calendarIdentifier = calendar;
    exportEvents(*store);
    return true;
}

bool CalendarStore::remove(const std::string& identifier, std::string* error) {
    std::lock_guard guard(m_lock);
    auto* store = database();
    if (!store)
        return fail(error, unavailable);
    // Checked first so that an unknown identifier is reported as such, since a DELETE matching no
    // row would still succeed.
    if (store->query("SELECT 1 FROM events WHERE identifier = ?", {identifier}).empty())
        return fail(error, "No event has the identifier " + identifier + ".");
    if (!store->execute("DELETE FROM events WHERE identifier = ?", {identifier}))
        return fail(error, "The event could not be removed.");
    exportEvents(*store);
    return true;
}

} // namespace services
