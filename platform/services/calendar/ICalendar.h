#pragma once

#include "platform/services/calendar/CalendarStore.h"

#include <string>
#include <vector>

namespace services {

// The iCalendar (RFC 5545) form of calendar events, which desktop calendars read: one VEVENT per event, with
// its alarm, times in UTC, texts escaped and long lines folded.
class ICalendar {
public:
    ICalendar() = delete;

    // A whole calendar file; stamp (seconds since 1970) is when it was written. A calendar holds at least
    // one event: give it some.
    static std::string document(const std::vector<CalendarEvent>& events, double stamp);
    // "20140510T060000Z"; with dateOnly "20140510".
    static std::string utcTime(double seconds, bool dateOnly = false);
    // Backslash, semicolon, comma and line breaks escaped; other control characters but the tab dropped.
    static std::string escapedText(std::string_view text);
    // The line cut into lines of at most 75 bytes, never inside a UTF-8 character, each continuation
    // starting with a space; every line ends with CRLF.
    static std::string folded(std::string_view line);
};

} // namespace services
