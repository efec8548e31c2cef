#pragma once

#include "shell/BRVAnalyticsEvents.h"

#include <string_view>

// Tags the named analytics events in InMobi Analytics; the events are those of BRVAnalyticsEvents.
class BRVInMobiHelper {
public:
    BRV_ENUMERATE_ANALYTICS_EVENTS(BRV_DECLARE_ANALYTICS_OPERATION)
    // Writes the number to the log; numbers 1 to 8 name a look category, others send the category alone.
    static void trackClick_lookCategory(int number);

    // The section of a shown screen with a name; nothing for an empty name.
    static void beginSection(std::string_view screenName);
    static void endSection(std::string_view screenName);
};
