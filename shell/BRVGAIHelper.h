#pragma once

#include "shell/BRVAnalyticsEvents.h"

#include <string_view>

// Sends the named analytics events to Google Analytics through the default tracker (nothing while
// there is none); the events are those of BRVAnalyticsEvents.
class BRVGAIHelper {
public:
    BRV_ENUMERATE_ANALYTICS_EVENTS(BRV_DECLARE_ANALYTICS_OPERATION)
    // Writes the number to the log; numbers 1 to 8 name a look category, others send the category alone.
    static void trackClick_lookCategory(int number);

    // A screen view of a screen with a name; nothing for an empty name.
    static void trackScreenView(std::string_view screenName);
};
