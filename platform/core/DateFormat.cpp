/*
 * Parses and formats dates through ICU, building a fresh SimpleDateFormat on each call from the
 * pattern and the locale and zone ids. The ids live in one mutex-guarded Setting. Formatters are
 * never shared between calls, so only the ids need the lock. Times cross the boundary as seconds
 * since 1970, while ICU's dates count milliseconds.
 */
#include "platform/core/DateFormat.h"

#include <memory>
#include <mutex>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace core {

namespace {

struct Setting {
    std::mutex lock;
    std::string localeID;
    std::string zoneID;
};

Setting& setting() {
    static Setting shared;
    return shared;
}

icu::UnicodeString unicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

// A formatter of the pattern in the current locale and zone; null when ICU refuses the pattern.
std::unique_ptr<icu::SimpleDateFormat> formatterFor(std::string_view pattern) {
    std::string localeID;
    std::string zoneID;
    {
        // The ids are copied under the lock, and the formatter is built after it is released.
        std::lock_guard guard(setting().lock);
        localeID = setting().localeID;
        zoneID = setting().zoneID;
    }
    icu::Locale locale = localeID.empty() ? icu::Locale::getDefault() : icu::Locale(localeID.c_str());
    UErrorCode status = U_ZERO_ERROR;
    auto formatter = std::make_unique<icu::SimpleDateFormat>(unicode(pattern), locale, status);
    if (U_FAILURE(status))
        return nullptr;
    icu::TimeZone* zone =
        zoneID.empty() ? icu::TimeZone::createDefault() : icu::TimeZone::createTimeZone(unicode(zoneID));
    // adoptTimeZone takes ownership of the zone, so it is not deleted here.
    formatter->adoptTimeZone(zone);
    // Not lenient, so a day such as "2023/02/30" fails instead of rolling over into March.
    formatter->setLenient(false);
    return formatter;
}

} // namespace

void DateFormat::setLocale(std::string localeID) {
    std::lock_guard guard(setting().lock);
    setting().localeID = std::move(localeID);
}

void DateFormat::setTimeZone(std::string zoneID) {
    std::lock_guard guard(setting().lock);
    setting().zoneID = std::move(zoneID);
}

std::optional<double> DateFormat::parse(std::string_view text, std::string_view pattern) {
    auto formatter = formatterFor(pattern);
    if (!formatter)
        return std::nullopt;
    icu::UnicodeString input = unicode(text);
    icu::ParsePosition position(0);
    UDate moment = formatter->parse(input, position);
    // The whole text must be consumed: a text whose start matches but that has more after it
    // fails.
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length())
        return std::nullopt;
    // Example: a UDate of 1,500 ms gives 1.5.
    return moment / 1000.0;
}

std::string DateFormat::format(double secondsSince1970, std::string_view pattern) {
    auto formatter = formatterFor(pattern);
    // A pattern ICU refuses gives the empty text.
    if (!formatter)
        return {};
    icu::UnicodeString output;
    formatter->format(secondsSince1970 * 1000.0, output);
    std::string text;
    output.toUTF8String(text);
    return text;
}

} // namespace core
