#pragma once

#include <string>
#include <string_view>

namespace services {

// Local stand-in of the AppsFlyer client: records what it is sent (ServiceRecorder, client
// "AppsFlyer"). The app-id text "<App Store id>;<developer key>" is recorded with the key masked.
class AppsFlyerTracker {
public:
    static constexpr std::string_view clientName = "AppsFlyer";

    static AppsFlyerTracker& shared();

    void setCurrencyCode(std::string_view code);
    void setAppUserId(std::string_view userId);
    // The launch notification.
    void notifyAppID(std::string_view appIdText);
    void trackEvent(std::string_view appIdText, std::string_view eventName, std::string_view eventValue);

    // The app-id text with the developer key masked.
    static std::string maskedAppIdText(std::string_view appIdText);
};

} // namespace services
