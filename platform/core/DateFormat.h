#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace core {

// Dates in ICU patterns ("yyyy/MM/dd HH:mm", "MMM", ...) in one process-wide locale and time zone,
// the system's unless set. Safe to use from any thread.
class DateFormat {
public:
    // An ICU locale id such as "en_US"; the empty text restores the system's locale.
    static void setLocale(std::string localeID);
    // An Olson time zone id such as "Asia/Shanghai"; the empty text restores the system's zone.
    static void setTimeZone(std::string zoneID);

    // The moment of the whole text in the pattern, as seconds since 1970; nothing when the text does
    // not match the pattern exactly (no lenient roll-over of days or months).
    static std::optional<double> parse(std::string_view text, std::string_view pattern);
    static std::string format(double secondsSince1970, std::string_view pattern);
};

} // namespace core
