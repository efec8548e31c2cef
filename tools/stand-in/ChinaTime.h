#pragma once

#include <ctime>
#include <string>

namespace standin {

// Calendar times in China (UTC+8), where the demo road shows take place.
class ChinaTime {
public:
    ChinaTime() = delete;

    static constexpr long long offsetSeconds = 8 * 60 * 60;

    static std::tm parts(long long secondsSince1970);
    // "yyyy/MM/dd HH:mm"
    static std::string minutes(long long secondsSince1970);
    // "yyyy/MM/dd"
    static std::string day(long long secondsSince1970);
    // Seconds since 1970 at the midnight that starts the day of the time.
    static long long startOfDay(long long secondsSince1970);
};

} // namespace standin
