/*
 * Forwards each AppsFlyer call to ServiceRecorder as an operation with named arguments, and does
 * nothing else. App-id texts go through maskedAppIdText first.
 */
#include "platform/services/analytics/AppsFlyerTracker.h"

#include "platform/services/recorder/ServiceRecorder.h"

namespace services {

namespace {

void record(std::string_view operation, core::Dictionary arguments) {
    ServiceRecorder::shared().record(AppsFlyerTracker::clientName, operation, std::move(arguments));
}

} // namespace

AppsFlyerTracker& AppsFlyerTracker::shared() {
    static AppsFlyerTracker tracker;
    return tracker;
}

void AppsFlyerTracker::setCurrencyCode(std::string_view code) {
    record("setCurrencyCode", {{"code", code}});
}

void AppsFlyerTracker::setAppUserId(std::string_view userId) {
    record("setAppUserId", {{"userId", userId}});
}

void AppsFlyerTracker::notifyAppID(std::string_view appIdText) {
    record("notifyAppID", {{"appId", maskedAppIdText(appIdText)}});
}

void AppsFlyerTracker::trackEvent(std::string_view appIdText, std::string_view eventName,
                                  std::string_view eventValue) {
    record("trackEvent", {{"appId", maskedAppIdText(appIdText)}, {"name", eventName}, {"value", eventValue}});
}

std::string AppsFlyerTracker::maskedAppIdText(std::string_view appIdText) {
    // Splits at the first ";". For "123;key;more", "123;" stays plain and "key;more" is masked.
    // With no ";" the key cannot be told apart, so the whole text is masked.
    auto separator = appIdText.find(';');
    if (separator == std::string_view::npos)
        return ServiceRecorder::mask(appIdText);
    return std::string(appIdText.substr(0, separator + 1)) +
           ServiceRecorder::mask(appIdText.substr(separator + 1));
}

} // namespace services
