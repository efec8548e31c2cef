#include "server/status/placeNameInitial.h"

#include <array>

namespace {

struct PlaceReading {
    std::string_view start;
    char initial;
};

// The readings of the first characters of Chinese city names that the per-character table reads
// otherwise; a longer start comes before a shorter one that it begins with.
constexpr std::array<PlaceReading, 5> placeReadings{{
    {"重", 'c'},   // 重庆 Chóngqìng
    {"长", 'c'},   // 长沙 Chángshā, 长春 Chángchūn, 长治 Chángzhì
    {"厦", 'x'},   // 厦门 Xiàmén
    {"泊", 'b'},   // 泊头 Bótóu
    {"乐清", 'y'}, // Yuèqīng, where 乐山 and 乐昌 read Lè
}};

} // namespace

std::optional<char> placeNameInitial(std::string_view utf8Name) {
    for (auto const& reading : placeReadings) {
        if (utf8Name.starts_with(reading.start))
            return reading.initial;
    }
    return std::nullopt;
}
