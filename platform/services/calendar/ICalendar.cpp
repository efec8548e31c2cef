/*
 * Builds the iCalendar text of a list of events. document writes the calendar's header, one VEVENT
 * per event through eventOf, and its footer. Every content line goes through property, which joins
 * name and value with a colon and hands the result to folded for line cutting and CRLF endings.
 * Free text goes through escapedText, the URL only loses control characters, and times come from
 * utcTime.
 */
#include "platform/services/calendar/ICalendar.h"

#include <cmath>
#include <ctime>

namespace services {

namespace {

// Bytes per line, not counting the CRLF that ends it.
constexpr size_t lineLimit = 75;

std::string property(std::string_view name, std::string_view value) {
    std::string line(name);
    line += ':';
    line += value;
    return ICalendar::folded(line);
}

// Control characters other than a tab have no place in a content line (a line break is escaped before).
bool isDropped(char c) {
    // The cast keeps bytes of 0x80 and up, the parts of UTF-8 characters, from reading as negative
    // and being dropped.
    return (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F;
}

std::string withoutControls(std::string_view text) {
    std::string kept;
    for (char c : text) {
        if (!isDropped(c))
            kept += c;
    }
    return kept;
}

// Rounded to whole seconds, with the sign written apart from the magnitude: -900.4 gives
// "-PT900S", 90 gives "PT90S".
std::string alarmOffset(double seconds) {
    auto whole = static_cast<long long>(std::llround(seconds));
    return (whole < 0 ? "-PT" : "PT") + std::to_string(whole < 0 ? -whole : whole) + "S";
}

// Every event of one document carries the same DTSTAMP. Location, URL and notes appear only when
// not empty, and the alarm is a nested VALARM that shows the title.
std::string eventOf(const CalendarEvent& event, const std::string& stamp) {
    std::string text = property("BEGIN", "VEVENT");
    text += property("UID", event.identifier);
    text += property("DTSTAMP", stamp);
    if (event.allDay) {
        // All-day events take the date part of the UTC moment, so a start at 23:30 UTC names that
        // day.
        text += property("DTSTART;VALUE=DATE", ICalendar::utcTime(event.start, true));
        text += property("DTEND;VALUE=DATE", ICalendar::utcTime(event.end, true));
    } else {
        text += property("DTSTART", ICalendar::utcTime(event.start));
        text += property("DTEND", ICalendar::utcTime(event.end));
    }
    text += property("SUMMARY", ICalendar::escapedText(event.title));
    if (!event.location.empty())
        text += property("LOCATION", ICalendar::escapedText(event.location));
    // The URL is not text-escaped, so its commas and semicolons stay as they are.
    if (!event.url.empty())
        text += property("URL", withoutControls(event.url));
    if (!event.notes.empty())
        text += property("DESCRIPTION", ICalendar::escapedText(event.notes));
    if (event.alarmOffset) {
        text += property("BEGIN", "VALARM");
        text += property("ACTION", "DISPLAY");
        text += property("DESCRIPTION", ICalendar::escapedText(event.title));
        text += property("TRIGGER", alarmOffset(*event.alarmOffset));
        text += property("END", "VALARM");
    }
    return text + property("END", "VEVENT");
}

} // namespace

std::string ICalendar::utcTime(double seconds, bool dateOnly) {
    // floor moves a time before 1970 to the earlier second: -0.5 becomes -1, "19691231T235959Z".
    auto moment = static_cast<std::time_t>(std::floor(seconds));
    std::tm parts{};
    gmtime_r(&moment, &parts);
    char text[32];
    std::strftime(text, sizeof text, dateOnly ? "%Y%m%d" : "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

std::string ICalendar::escapedText(std::string_view text) {
    std::string escaped;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\\' || c == ';' || c == ',') {
            escaped += '\\';
            escaped += c;
        } else if (c == '\r' || c == '\n') {
            escaped += "\\n";
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (!isDropped(c)) {
            escaped += c;
        }
    }
    return escaped;
}

// For a line of 200 bytes with no multibyte characters: 75 bytes, then a space and 74, then a
// space and the last 51.
std::string ICalendar::folded(std::string_view line) {
    std::string text;
    size_t limit = lineLimit;
    while (line.size() > limit) {
        size_t cut = limit;
        // Back to the start of a UTF-8 character.
        while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
            --cut;
        text += line.substr(0, cut);
        text += "\r\n ";
        line.remove_prefix(cut);
        // A continuation's leading space counts towards its 75 bytes.
        limit = lineLimit - 1;
    }
    text += line;
    return text + "\r\n";
}

std::string ICalendar::document(const std::vector<CalendarEvent>& events, double stamp) {
    std::string text = property("BEGIN", "VCALENDAR");
    text += property("VERSION", "2.0");
    text += property("PRODID", "-//Brivane//Make-up school//ZH");
    text += property("CALSCALE", "GREGORIAN");
    // Formatted once and shared by every event.
    std::string written = utcTime(stamp);
    for (auto const& event : events)
        text += eventOf(event, written);
    return text + property("END", "VCALENDAR");
}

} // namespace services
