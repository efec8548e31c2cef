/*
 * Formats and rounds times as seen in UTC+8. Each method shifts the seconds by the fixed offset
 * and reads them as UTC, so the host's time zone never affects the result.
 */
#include "tools/stand-in/ChinaTime.h"

#include <cstdio>

namespace standin {

std::tm ChinaTime::parts(long long secondsSince1970) {
    std::time_t shifted = static_cast<std::time_t>(secondsSince1970 + offsetSeconds);
    std::tm result{};
    gmtime_r(&shifted, &result);
    return result;
}

std::string ChinaTime::minutes(long long secondsSince1970) {
    auto time = parts(secondsSince1970);
    char text[64];
    std::snprintf(text, sizeof text, "%s %02d:%02d", day(secondsSince1970).c_str(), time.tm_hour,
                  time.tm_min);
    return text;
}

std::string ChinaTime::day(long long secondsSince1970) {
    auto time = parts(secondsSince1970);
    char text[48];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", time.tm_year + 1900, time.tm_mon + 1, time.tm_mday);
    return text;
}

long long ChinaTime::startOfDay(long long secondsSince1970) {
    constexpr long long secondsPerDay = 24 * 60 * 60;
    auto shifted = secondsSince1970 + offsetSeconds;
    // The double modulo keeps the remainder positive for times before 1970. For example, 0 shifts
    // to 28800 and gives 28800 - 28800 - 28800 = -28800, which is midnight in China.
    return shifted - ((shifted % secondsPerDay) + secondsPerDay) % secondsPerDay - offsetSeconds;
}

} // namespace standin
