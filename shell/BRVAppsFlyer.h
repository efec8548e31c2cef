#pragma once

#include <string>

// The app's three calls to AppsFlyer.
class BRVAppsFlyer {
public:
    // Currency "CNY" and the device identifier as the app user id; once at launch.
    static void initializeAppsFlyer();
    // "<App Store id>;<AppsFlyer developer key>", both settings.
    static std::string notifyAppID();
    // The in-app event "Opening" with the value "Opening animation"; at the end of the opening video.
    static void trackOpening();
};
