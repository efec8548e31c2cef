#pragma once

#include "platform/core/Value.h"
#include "platform/graphics/Image.h"
#include "platform/net/HttpRequest.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Color.h"
#include "server/data/BRVMemberData.h"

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
};
