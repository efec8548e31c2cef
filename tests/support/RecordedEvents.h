#pragma once

#include "platform/services/recorder/ServiceRecorder.h"

#include <string>
#include <vector>

namespace testing_support {

// The analytics events recorded, in the order sent: "GA:label" and "InMobi:name".
inline std::vector<std::string> recordedAnalyticsEvents() {
    std::vector<std::string> sent;
    for (const auto& call : services::ServiceRecorder::shared().calls()) {
        if (call.operation == "sendEvent")
            sent.push_back("GA:" + *call.arguments["label"].text());
        else if (call.operation == "tagEvent")
            sent.push_back("InMobi:" + *call.arguments["name"].text());
    }
    return sent;
}

} // namespace testing_support
