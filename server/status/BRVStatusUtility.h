#pragma once

#include "platform/services/CalendarStore.h"
#include "server/data/BRVCityData.h"
#include "server/data/BRVLookData.h"
#include "server/data/BRVRoadShowData.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class BRVStatusUtility {
public:
    // Liked looks, seen looks, device identity, dates, cities, calendar and promotion texts.
    using LookList = std::vector<std::shared_ptr<BRVLookData>>;
    using CityGroups = std::map<std::string, std::vector<std::shared_ptr<BRVCityData>>>;

    // The ids of the home carousel's looks, joined by ",", kept as the seen-look list.
    static void saveNewLookLikeDataArray(const LookList& looks);
    // The looks whose id is not in the seen-look list; 0 while no list is kept.
    static int64_t receiveNewLookLikeDataNumber(const LookList& looks);
    // Every liked look, newest first.
    static LookList loadLookLikeData();
    static void clearLookLikeData();
    // Stores the look liked now (again, when it is already there); the 20 newest stay.
    static void saveLookLikeData(const std::shared_ptr<BRVLookData>& look);
    static void deleteLookLikeData(const std::shared_ptr<BRVLookData>& look);
    static bool isHasLookLikeData(const std::shared_ptr<BRVLookData>& look);
    // The liked looks' ids newest first, joined by "," or as a list.
    static std::string createLikedLookIDStr();
    static std::vector<std::string> createLikedLookIDArray();

    // Below system version 7 the hardware address, else the advertising identifier without "-".
    static std::optional<std::string> getDeviceGUID();

    // "yyyy/MM/dd HH:mm" and "yyyy/MM/dd" texts as seconds since 1970; 0 when they do not parse.
    static double getTimeIntervalByStr(std::string_view text);
    static double getTimeIntervalyyyyMMddByStr(std::string_view text);
    // The short month upper-cased, the day of the month and the 24-hour clock time of a moment.
    static std::string getMonthByIntervalSince1970(double seconds);
    static std::string getDayByIntervalSince1970(double seconds);
    static std::string getTimeByIntervalSince1970(double seconds);

    // Cities grouped under the upper-cased pinyin initial of their name's first character ("#" when
    // it is neither a character of the table nor an ASCII letter or digit), in input order.
    static CityGroups cityListDictByArray(const std::vector<std::shared_ptr<BRVCityData>>& cities);
    // The position of the first road show of the id, or -1.
    static int64_t
    getLocalRoadShowDataIndexFromArray(const std::vector<std::shared_ptr<BRVRoadShowData>>& roadShows,
                                       int64_t roadShowID);
    // The share page's address without a scheme.
    static std::string getBRVShareWebURL();

    // A new store over the device calendar in the app's data folder.
    static std::shared_ptr<services::CalendarStore> getCommonEventStore();
    // Removes the first event of the title in the coming 356 days of the default calendar; returns
    // whether one was removed. Only for events saved without a kept identifier.
    static bool removeCalendarEventByReservationTitle(services::CalendarStore* store,
                                                      const std::string& title);
    static std::string getCalendarEventIdentifierKeyByReservationID(int64_t reservationID);
    // Keeps the identifier of the reservation's saved event.
    static void saveCalendarEventIdentifier(const std::string& eventIdentifier, int64_t reservationID);
    // Removes the reservation's event by its kept identifier; without one, by the fallback title when
    // one is given. Returns whether an event was removed.
    static bool removeCalendarEventByReservationID(services::CalendarStore* store, int64_t reservationID,
                                                   const std::string& fallbackTitle = {});

    // "各大澜茜雅" with the store names of the comma-separated types, then "专柜".
    static std::string createPromotionStoreTypeNameByTypes(std::string_view types);
    // The last ";" part of the description when it has two or more, else "".
    static std::string createPromotionBenifitTitleByTypes(std::string_view description);
    // Every ";" part but the last as a line "- part"; "" when there is only one.
    static std::string createPromotionBenifitListByTypes(std::string_view description);
};
