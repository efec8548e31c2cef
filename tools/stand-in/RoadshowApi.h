#pragma once

#include "tools/stand-in/ApiRouter.h"
#include "tools/stand-in/ServiceState.h"

namespace standin {

// MobileRoadshowApi: road shows near a position or of a city, and the member's reservations.
class RoadshowApi {
public:
    RoadshowApi() = delete;
    static void install(ApiRouter& router, ServiceState& state);
};

} // namespace standin
