/*
 * Keeps the app's small persistent records and the text helpers around them. Liked looks live in
 * the look store, are loaded newest first by like time, and each save trims the store to the
 * newest twenty. The comma-joined ids of the looks last shown go to user defaults so later lists
 * can be counted against them. Reservation-to-calendar-event links also live in user defaults:
 * removal goes first by the saved identifier and falls back to a title search that skips any event
 * a reservation has saved.
 */
#include "platform/core/DateFormat.h"
#include "platform/core/Device.h"
#include "platform/core/Directories.h"
#include "platform/core/Log.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Settings.h"
#include "platform/core/UserDefaults.h"
#include "platform/core/Value.h"
#include "server/status/BRVStatusUtility.h"
#include "server/status/hanziInitialLetter.h"
#include "server/status/placeNameInitial.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace {

// User-defaults key of the comma-joined look ids last saved, against which
// receiveNewLookLikeDataNumber counts new looks.
constexpr std::string_view seenLooksKey = "BRV_NEWLOOKLIKEIDS_TAG";
// How many liked looks saveLookLikeData keeps; the rest, sorted last, are deleted.
constexpr size_t likedLooksKept = 20;
// Seconds after now that the title search of calendar events covers.
constexpr double calendarSearchSpan = 30758400;

// Splits at every separator and keeps empty parts, so the result always has at least one part:
// "a,,b" gives a, empty, b, and "" gives one empty part.
std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t end = text.find(separator, start);
        parts.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

std::string join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string joined;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            joined += separator;
        joined += parts[i];
    }
    return joined;
}

std::vector<std::string> idsOf(const BRVStatusUtility::LookList& looks) {
    std::vector<std::string> ids;
    for (auto const& look : looks) {
        if (look)
            ids.push_back(look->mid);
    }
    return ids;
}

// The like time as 64-bit seconds; 0 when it is not a number.
int64_t likeTimeOf(const BRVLookData& look) {
    int64_t seconds = 0;
    auto const& text = look.mlikeTime;
    // Parsing stops at the first non-digit, so "120x" gives 120; a leading space or plus sign
    // fails and leaves 0.
    std::from_chars(text.data(), text.data() + text.size(), seconds);
    return seconds;
}

std::string upperCased(const std::string& text) {
    std::string upper;
    // Upper-cases with the root locale, so the result does not depend on the device's language.
    icu::UnicodeString::fromUTF8(text).toUpper(icu::Locale::getRoot()).toUTF8String(upper);
    return upper;
}

// Grouping key of a city: "#" for an empty name or one whose first UTF-16 unit is neither in the
// pinyin table's range nor an ASCII letter or digit; otherwise one upper-case letter or digit.
std::string cityKey(const std::string& cityName) {
    constexpr char16_t firstHanzi = 0x4E00;
    constexpr char16_t lastHanzi = 0x9FA5;
    icu::UnicodeString name = icu::UnicodeString::fromUTF8(cityName);
    if (name.isEmpty())
        return "#";
    char16_t first = name.charAt(0);
    bool inTable = first >= firstHanzi && first <= lastHanzi;
    bool asciiLetterOrDigit =
        (first >= '0' && first <= '9') || (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z');
    if (!inTable && !asciiLetterOrDigit)
        return "#";
    // A place reading wins over the per-character table: "重庆" gives 'c', so "C"; "beijing" has no
    // place reading and its 'b' comes back as itself, giving "B"; "7 days" gives "7".
    char letter = placeNameInitial(cityName).value_or(hanziInitialLetter(first));
    if (letter >= 'a' && letter <= 'z')
        letter = static_cast<char>(letter - 'a' + 'A');
    return std::string(1, letter);
}

} // namespace

// Stores the ids of the looks now shown, nulls skipped, and flushes the defaults at once.
void BRVStatusUtility::saveNewLookLikeDataArray(const LookList& looks) {
    std::string ids = join(idsOf(looks), ",");
    core::Log::line("saveNewLookLikeDataArray: " + ids);
    auto& defaults = core::UserDefaults::standard();
    defaults.set(seenLooksKey, ids);
    defaults.synchronize();
}

// Counts looks whose id is not among the ids last saved: stored "a,b" and looks a, c, d give 2.
// Nothing ever saved gives 0, and null looks never count.
int64_t BRVStatusUtility::receiveNewLookLikeDataNumber(const LookList& looks) {
    auto const* stored = core::UserDefaults::standard().object(seenLooksKey).text();
    if (!stored)
        return 0;
    std::set<std::string> seen;
    // An empty stored list must not put an empty id into the set, or a look with an empty id would
    // count as seen.
    if (!stored->empty()) {
        for (auto& id : split(*stored, ','))
            seen.insert(std::move(id));
    }
    return std::ranges::count_if(looks, [&](auto const& look) { return look && !seen.contains(look->mid); });
}

BRVStatusUtility::LookList BRVStatusUtility::loadLookLikeData() {
    auto looks = BRVLookData::loadAll();
    std::erase(looks, nullptr);
    // Newest like first; the sort is stable, so equal times keep the store's order, and times that
    // do not parse count as 0.
    std::ranges::stable_sort(looks, std::greater{}, [](auto const& look) { return likeTimeOf(*look); });
    return looks;
}

void BRVStatusUtility::clearLookLikeData() {
    for (auto const& look : BRVLookData::loadAll()) {
        if (look)
            look->deleteFromStore();
    }
}

// Stamps the look with the device's current time, stores it, then reloads newest first and deletes
// every look past the twentieth: with 21 stored, index 20, the one sorted last, goes.
void BRVStatusUtility::saveLookLikeData(const std::shared_ptr<BRVLookData>& look) {
    if (!look)
        return;
    look->mlikeTime = getDeviceNowTime();
    BRVLookData::saveLookWithID(look->mid, look->mtitle, look->mlikeTime, look->mimageUrl);
    auto newestFirst = loadLookLikeData();
    for (size_t i = likedLooksKept; i < newestFirst.size(); ++i)
        newestFirst[i]->deleteFromStore();
}

void BRVStatusUtility::deleteLookLikeData(const std::shared_ptr<BRVLookData>& look) {
    if (look)
        look->deleteFromStore();
}

bool BRVStatusUtility::isHasLookLikeData(const std::shared_ptr<BRVLookData>& look) {
    // Asks the store by id, so another object with the same id counts as stored; null gives false.
    return look && BRVLookData::existsInDBWithID(look->mid) != nullptr;
}

std::string BRVStatusUtility::createLikedLookIDStr() {
    std::string ids = join(createLikedLookIDArray(), ",");
    core::Log::line("createLikedLookIDStr: " + ids);
    return ids;
}

std::vector<std::string> BRVStatusUtility::createLikedLookIDArray() {
    return idsOf(loadLookLikeData());
}

// Below system version 7 the MAC address is used; otherwise the advertising identifier with its
// hyphens removed.
std::optional<std::string> BRVStatusUtility::getDeviceGUID() {
    if (core::Value(core::Device::systemVersion()).doubleValue() < 7)
        return macAddress();
    std::string identifier = core::Device::advertisingIdentifier();
    std::erase(identifier, '-');
    return identifier;
}

// 0 when the text does not parse in the pattern, so callers cannot tell a failure from the epoch
// itself.
double BRVStatusUtility::getTimeIntervalByStr(std::string_view text) {
    return core::DateFormat::parse(text, "yyyy/MM/dd HH:mm").value_or(0);
}

double BRVStatusUtility::getTimeIntervalyyyyMMddByStr(std::string_view text) {
    return core::DateFormat::parse(text, "yyyy/MM/dd").value_or(0);
}

std::string BRVStatusUtility::getMonthByIntervalSince1970(double seconds) {
    // The abbreviated month name upper-cased, e.g. "Jan" to "JAN".
    std::string month = upperCased(core::DateFormat::format(seconds, "MMM"));
    core::Log::line("getMonthByIntervalSince1970--" + month);
    return month;
}

std::string BRVStatusUtility::getDayByIntervalSince1970(double seconds) {
    return core::DateFormat::format(seconds, "d");
}

std::string BRVStatusUtility::getTimeByIntervalSince1970(double seconds) {
    return core::DateFormat::format(seconds, "HH:mm");
}

// Groups the cities under their keys, skipping nulls, and logs each key with its city names.
BRVStatusUtility::CityGroups
BRVStatusUtility::cityListDictByArray(const std::vector<std::shared_ptr<BRVCityData>>& cities) {
    CityGroups groups;
    for (auto const& city : cities) {
        if (city)
            groups[cityKey(city->mcityName)].push_back(city);
    }
    std::string description;
    for (auto const& [key, members] : groups) {
        description += " " + key + ":";
        for (auto const& city : members)
            description += " " + city->mcityName;
    }
    core::Log::line("cityListDictByArray:" + description);
    return groups;
}

// Index of the first road show with the id, nulls skipped; -1 when none has it.
int64_t BRVStatusUtility::getLocalRoadShowDataIndexFromArray(
    const std::vector<std::shared_ptr<BRVRoadShowData>>& roadShows, int64_t roadShowID) {
    for (size_t i = 0; i < roadShows.size(); ++i) {
        if (roadShows[i] && roadShows[i]->mid == roadShowID)
            return static_cast<int64_t>(i);
    }
    return -1;
}

std::string BRVStatusUtility::getBRVShareWebURL() {
    return core::Settings::text("webHost") + "/mobile.ashx";
}

namespace {

// Marks an event as kept by a reservation, so that no title search takes it for another's.
std::string keptEventKey(const std::string& eventIdentifier) {
    return "calendarEvent_" + eventIdentifier;
}

} // namespace

// Each call makes a new store rooted in the app's data directory.
std::shared_ptr<services::CalendarStore> BRVStatusUtility::getCommonEventStore() {
    return std::make_shared<services::CalendarStore>(core::Directories::data());
}

// Removes the first event of the default calendar, from now up to the search span ahead, whose
// title matches and that no reservation has saved. It stops after that one attempt and returns its
// result; false when nothing matches or the store is null.
bool BRVStatusUtility::removeCalendarEventByReservationTitle(services::CalendarStore* store,
                                                             const std::string& title) {
    if (!store)
        return false;
    double now = core::MainLoop::main().wallTime();
    auto calendar = store->defaultCalendarForNewEvents();
    for (auto const& event : store->events(now, now + calendarSearchSpan, {calendar.identifier})) {
        if (event.title != title ||
            !core::UserDefaults::standard().string(keptEventKey(event.identifier)).empty())
            continue;
        bool removed = store->remove(event.identifier);
        core::Log::line("event deleted success if value = 1 : " + std::to_string(removed ? 1 : 0));
        return removed;
    }
    return false;
}

std::string BRVStatusUtility::getCalendarEventIdentifierKeyByReservationID(int64_t reservationID) {
    return "reservationID_" + std::to_string(reservationID);
}

// Writes both directions: reservation to event, read by the id removal, and event to reservation,
// which makes the title search leave that event alone.
void BRVStatusUtility::saveCalendarEventIdentifier(const std::string& eventIdentifier,
                                                   int64_t reservationID) {
    auto& defaults = core::UserDefaults::standard();
    defaults.set(getCalendarEventIdentifierKeyByReservationID(reservationID), eventIdentifier);
    defaults.set(keptEventKey(eventIdentifier), std::to_string(reservationID));
    defaults.synchronize();
}

// removeCalendarEventByReservationID treats an empty result as none saved.
std::string BRVStatusUtility::getCalendarEventIdentifierByReservationID(int64_t reservationID) {
    return core::UserDefaults::standard().string(getCalendarEventIdentifierKeyByReservationID(reservationID));
}

bool BRVStatusUtility::removeCalendarEventByReservationID(services::CalendarStore* store,
                                                          int64_t reservationID,
                                                          const std::string& fallbackTitle) {
    if (!store)
        return false;
    std::string identifier = getCalendarEventIdentifierByReservationID(reservationID);
    // With no saved identifier, falls back to the title search, but only when a title is given.
    if (identifier.empty())
        return !fallbackTitle.empty() && removeCalendarEventByReservationTitle(store, fallbackTitle);
    std::string error;
    bool removed = store->remove(identifier, &error);
    if (!removed)
        core::Log::line("removeCalendarEventByReservationID: " + error);
    // Both entries are cleared even when the removal failed, so afterwards the event can only be
    // reached by title.
    auto& defaults = core::UserDefaults::standard();
    defaults.remove(getCalendarEventIdentifierKeyByReservationID(reservationID));
    defaults.remove(keptEventKey(identifier));
    defaults.synchronize();
    return removed;
}

// Brand prefix, then the known store names in list order joined by "/", then the counter suffix:
// "Watsons,Mannings" gives "各大澜茜雅屈臣氏/万宁专柜". Unknown names add nothing.
std::string BRVStatusUtility::createPromotionStoreTypeNameByTypes(std::string_view types) {
    static const std::map<std::string, std::string, std::less<>> storeNames = {
        {"Commercial", "百货"}, {"Watsons", "屈臣氏"}, {"Mannings", "万宁"}};
    auto list = split(types, ',');
    std::string text = "各大澜茜雅";
    for (size_t i = 0; i < list.size(); ++i) {
        auto name = storeNames.find(list[i]);
        if (name == storeNames.end())
            continue;
        text += name->second;
        if (i + 1 < list.size())
            text += "/";
    }
    return text + "专柜";
}

// The part after the last ';', only when there are at least two parts: "a;b;c" gives "c", and "a"
// gives empty.
std::string BRVStatusUtility::createPromotionBenifitTitleByTypes(std::string_view description) {
    auto parts = split(description, ';');
    return parts.size() >= 2 ? parts.back() : std::string();
}

// Every part but the last, each prefixed with "- ", on separate lines: "a;b;c" gives "- a" and "-
// b". Split always yields a part, so pop_back always has one to remove.
std::string BRVStatusUtility::createPromotionBenifitListByTypes(std::string_view description) {
    auto parts = split(description, ';');
    parts.pop_back();
    for (auto& part : parts)
        part = "- " + part;
    return join(parts, "\n");
}
