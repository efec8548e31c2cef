/*
 * Sets up the AppsFlyer tracker and sends its one in-app event, keyed by the App Store id and
 * developer key read from settings.
 */
#include "shell/BRVAppsFlyer.h"

#include "platform/core/Settings.h"
#include "platform/services/analytics/AppsFlyerTracker.h"
#include "server/status/BRVStatusUtility.h"

void BRVAppsFlyer::initializeAppsFlyer() {
    auto& appsFlyer = services::AppsFlyerTracker::shared();
    appsFlyer.setCurrencyCode("CNY");
    // Without a device identifier the user id is empty.
    appsFlyer.setAppUserId(BRVStatusUtility::getDeviceGUID().value_or(""));
}

std::string BRVAppsFlyer::notifyAppID() {
    return core::Settings::text("appStoreId") + ";" + core::Settings::text("appsFlyerDevKey");
}

void BRVAppsFlyer::trackOpening() {
    services::AppsFlyerTracker::shared().trackEvent(notifyAppID(), "Opening", "Opening animation");
}
