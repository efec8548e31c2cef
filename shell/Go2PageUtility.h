#pragma once

#include "platform/core/Value.h"

// The one place where a screen opens another. Each operation stands for one destination: it makes the
// screen, sets its entry properties and shows it (see RouteSteps).
class Go2PageUtility {
public:
    Go2PageUtility() = delete;

    // Opens an http or https address in the system browser; nothing, null, an empty text or any other
    // value opens nothing. The text is used as it is, not trimmed.
    static void go2WebsiteWithURLStr(const core::Value& urlStr);
};
