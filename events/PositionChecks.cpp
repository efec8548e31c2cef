/*
 * Holds the location checks and outcomes the locating screens share. Problems are reported through
 * BRVStatusUtility notices, and a fix is written into BRVDataInterface's common parameters as well
 * as the caller's strings.
 */
#include "events/PositionChecks.h"

#include "platform/core/Log.h"
#include "server/engine/BRVDataInterface.h"
#include "server/status/BRVStatusUtility.h"

namespace events {

namespace {

// One permission text serves both the disabled-services check and a denied-permission error.
constexpr const char* permissionText = "请先修改设置，允许‘澜茜雅妆艺学院’获取您的位置信息";

// Only LocationUnknown and Denied have their own notices; every other error falls past the switch
// to the general connection-failure text.
const char* messageOfLocationError(services::LocationError error) {
    switch (error) {
    case services::LocationError::LocationUnknown:
        return "定位服务不可用，请检查您的网络";
    case services::LocationError::Denied:
        return permissionText;
    }
    return "网络连接失败，请稍后再试";
}

} // namespace

// The network is tested first, so with both missing only the network notice is shown.
bool canLocateNow() {
    if (!BRVStatusUtility::isNetworkReachable()) {
        BRVStatusUtility::showNotice("您的网络不给力，请重试");
        return false;
    }
    if (!services::LocationManager::locationServicesEnabled()) {
        BRVStatusUtility::showNotice(permissionText);
        return false;
    }
    return true;
}

void alertLocationFailure(services::LocationError error) {
    core::Log::line("Error: location error " + std::to_string(static_cast<int>(error)));
    BRVStatusUtility::showNotice(messageOfLocationError(error));
}

void releaseLocationManager(std::shared_ptr<services::LocationManager>& manager) {
    // With location services off, the manager is neither stopped nor released, and it stays held.
    if (!services::LocationManager::locationServicesEnabled() || !manager)
        return;
    manager->stopUpdatingLocation();
    manager = nullptr;
}

void takeFix(const services::Location& location, std::string& latitude, std::string& longitude) {
    latitude = services::formatDegrees(location.coordinate.latitude);
    longitude = services::formatDegrees(location.coordinate.longitude);
    // The caller's strings and the common parameters hold the same formatDegrees text.
    BRVDataInterface::setCommonParam("longitude", longitude);
    BRVDataInterface::setCommonParam("latitude", latitude);
    core::Log::line("纬度" + latitude + " 经度" + longitude);
}

} // namespace events
