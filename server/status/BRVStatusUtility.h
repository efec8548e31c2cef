#pragma once

#include "platform/core/Value.h"
#include "platform/graphics/Image.h"
#include "platform/net/HttpRequest.h"
#include "platform/services/calendar/CalendarStore.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Color.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "server/data/BRVCityData.h"
#include "server/data/BRVLookData.h"
#include "server/data/BRVMemberData.h"
#include "server/data/BRVRoadShowData.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The toolbox of every screen and server action: the signed-in member, request helpers, the one
// shared alert, the authorization hash and small display and file helpers. Main thread only.
class BRVStatusUtility {
public:
    BRVStatusUtility() = delete;

    // The signed-in member: the record "MemberData" of the key-value store, its token kept apart in
    // the secure store.
    static bool isUserLogin();
    // Stores the member, with the common "token", as the signed-in member. Nothing does nothing.
    static void saveUserData(const std::shared_ptr<BRVMemberData>& data);
    // A new member filled from the stored record; nullptr when nobody is signed in.
    static std::shared_ptr<BRVMemberData> userData();
    // Puts the stored member's id and token into the common parameters.
    static void recoverUserData();
    // Signs out: removes the record and its token, clears the badge and sets "NotificationNumber" to 0.
    static void removeUserData();
    static void cleanAppIconNotificationNumber();

    // "<scheme>://<web host><path>".
    static std::string createRequestURLByMethodURLStr(std::string_view path);
    // The same for an image path from the server, with every "~" removed.
    static std::string createImgaeURLByStr(std::string_view path);
    // A copy of the parameters (nullptr for none) with "token" set to the common "token".
    static core::Dictionary createAllRequestDict(const core::Dictionary* params);
    // Any value but nil passes; nil shows the network alert through the one-alert rule.
    static bool isRequestJSONSuccess(const core::Value& object);
    static bool isRequestNoAlertJSONSuccess(const core::Value& object);
    static bool isNetworkReachable();
    // The failure path of most actions: 401 renews the token; 403 toggles the drawer, refreshes the
    // menu once the toggle is done and opens the login screen.
    static void dealServerResponseERROR(const net::HttpRequestPtr& request);

    // The one-alert rule: while the shared alert is visible the call is dropped; otherwise a new alert
    // becomes the shared one and shows.
    static void showAlert(std::string title, std::string message,
                          std::weak_ptr<ui::AlertViewDelegate> delegate,
                          std::optional<std::string> cancelButtonTitle,
                          const std::vector<std::string>& otherButtonTitles = {});
    // A notice under the one-alert rule: titled "温馨提示", with the message and the one button "确定".
    static void showNotice(std::string message);

    // The "hashCode" of the token request: 8 upper-case hexadecimal digits.
    static std::string OneAtATimeHashByGUID(std::string_view deviceGUID);
    // The hardware address, "XX:XX:XX:XX:XX:XX"; nothing when there is none.
    static std::optional<std::string> macAddress();
    // Whole seconds since 1970, in decimal.
    static std::string getDeviceNowTime();
    static std::string getAppVersionStr();

    static float getNavigationBarHeight();
    static float getShowViewHeight();
    static ui::Color getTextColor_B8B8B8();
    static ui::Color getTextRGBColor_sameRed();
    static gfx::Image fixOrientation(const gfx::Image& image);
    // The number of stars to show for a rating from the server, in halves, at least 1.
    static float dealStarValueByServerValue(float serverValue);
    static std::string replaceTitleStrDelimiter(std::string_view text);
    static std::string replaceContentStrDelimiter(std::string_view text);

    // The member photo as a JPEG file in the caches folder. A name that is not a plain file name
    // (empty, ".", "..", or holding "/" or "..") is refused: nothing is written or removed, the path is
    // empty.
    static void saveUserImageToCacheLib(const gfx::Image& image, std::string_view withName);
    static void removeUserImageFromCacheLibWithName(std::string_view name);
    static std::string receiveUserImagePathFromCacheLibWithName(std::string_view name);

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

    // Whether the screen's navigation stack holds a screen that waits for a login (LoginGates), so that login
    // and registration push and pop instead of replacing the drawer's centre.
    static bool isUserNoLoginToDealLoginHandle(const ui::ViewController& screen);
    // The first such screen from the bottom of the screen's stack; null when there is none.
    static std::shared_ptr<ui::ViewController> waitingLoginScreen(const ui::ViewController& screen);
    // Draws the field's own placeholder in the grey of getTextColor_B8B8B8.
    static void dealUITextFieldPlaceholderColor(ui::TextField& textField);

    // Below system version 7 the hardware address, else the advertising identifier without "-".
    static std::optional<std::string> getDeviceGUID();

    // "yyyy/MM/dd HH:mm" and "yyyy/MM/dd" texts as seconds since 1970; 0 when they do not parse.
    static double getTimeIntervalByStr(std::string_view text);
    static double getTimeIntervalyyyyMMddByStr(std::string_view text);
    // The short month upper-cased, the day of the month and the 24-hour clock time of a moment.
    static std::string getMonthByIntervalSince1970(double seconds);
    static std::string getDayByIntervalSince1970(double seconds);
    static std::string getTimeByIntervalSince1970(double seconds);

    // Cities grouped under the upper-cased initial of their name as the place reads (重庆 under C), else of
    // the pinyin of its first character ("#" when that is neither a character of the table nor an ASCII
    // letter or digit), in input order.
    static CityGroups cityListDictByArray(const std::vector<std::shared_ptr<BRVCityData>>& cities);
    // The position of the first road show of the id, or -1.
    static int64_t
    getLocalRoadShowDataIndexFromArray(const std::vector<std::shared_ptr<BRVRoadShowData>>& roadShows,
                                       int64_t roadShowID);
    // The share page's address without a scheme.
    static std::string getBRVShareWebURL();

    // A new store over the device calendar in the app's data folder.
    static std::shared_ptr<services::CalendarStore> getCommonEventStore();
    // Removes the first event of the title in the coming 356 days of the default calendar that no
    // reservation keeps as its own; returns whether one was removed.
    static bool removeCalendarEventByReservationTitle(services::CalendarStore* store,
                                                      const std::string& title);
    static std::string getCalendarEventIdentifierKeyByReservationID(int64_t reservationID);
    // Keeps the identifier of the reservation's saved event.
    static void saveCalendarEventIdentifier(const std::string& eventIdentifier, int64_t reservationID);
    // The kept identifier of the reservation's event; empty when none is kept.
    static std::string getCalendarEventIdentifierByReservationID(int64_t reservationID);
    // Removes the reservation's event by its kept identifier and forgets the identifier; without one, by
    // the fallback title when one is given. Returns whether an event was removed.
    static bool removeCalendarEventByReservationID(services::CalendarStore* store, int64_t reservationID,
                                                   const std::string& fallbackTitle = {});

    // "各大澜茜雅" with the store names of the comma-separated types, then "专柜".
    static std::string createPromotionStoreTypeNameByTypes(std::string_view types);
    // The last ";" part of the description when it has two or more, else "".
    static std::string createPromotionBenifitTitleByTypes(std::string_view description);
    // Every ";" part but the last as a line "- part"; "" when there is only one.
    static std::string createPromotionBenifitListByTypes(std::string_view description);
};
