#include "events/LocatingScreen.h"

#include "platform/core/Log.h"
#include "server/engine/BRVDataInterface.h"
#include "server/status/BRVStatusUtility.h"

namespace {

constexpr const char* permissionText = "请先修改设置，允许‘澜茜雅妆艺学院’获取您的位置信息";

void alert(const char* message) {
    BRVStatusUtility::showAlert("温馨提示", message, {}, "确定");
}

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

void LocatingScreen::viewDidLoad() {
    BRVBaseViewController::viewDidLoad();
    m_locationManager = services::LocationManager::create();
    m_locationManager->setDelegate(selfAs<LocatingScreen>());
    m_locationManager->setDesiredAccuracy(services::LocationManager::accuracyHundredMeters);
}

void LocatingScreen::viewWillAppear(bool animated) {
    BRVBaseViewController::viewWillAppear(animated);
    if (!BRVStatusUtility::isNetworkReachable())
        return alert("您的网络不给力，请重试");
    if (!services::LocationManager::locationServicesEnabled())
        return alert(permissionText);
    if (m_locationManager)
        m_locationManager->startUpdatingLocation();
}

void LocatingScreen::viewWillDisappear(bool animated) {
    BRVBaseViewController::viewWillDisappear(animated);
    if (!services::LocationManager::locationServicesEnabled() || !m_locationManager)
        return;
    m_locationManager->stopUpdatingLocation();
    m_locationManager = nullptr;
}

void LocatingScreen::locationManagerDidUpdate(services::LocationManager& manager,
                                              const services::Location& newLocation,
                                              const std::optional<services::Location>&) {
    if (&manager != m_locationManager.get())
        return;
    m_str_lat = services::formatDegrees(newLocation.coordinate.latitude);
    m_str_lng = services::formatDegrees(newLocation.coordinate.longitude);
    BRVDataInterface::setCommonParam("longitude", m_str_lng);
    BRVDataInterface::setCommonParam("latitude", m_str_lat);
    manager.stopUpdatingLocation();
    core::Log::line("纬度" + m_str_lat + " 经度" + m_str_lng);
    didLocate(newLocation);
}

void LocatingScreen::locationManagerDidFail(services::LocationManager& manager, services::LocationError error) {
    manager.stopUpdatingLocation();
    core::Log::line("Error: location error " + std::to_string(static_cast<int>(error)));
    alert(messageOfLocationError(error));
}
