#pragma once

#include "tools/stand-in/ApiRouter.h"
#include "tools/stand-in/ServiceState.h"

namespace standin {

// /geocoding/reverse: the demo city within 100 km of "lat" and "lon", answered as the common open
// geocoders answer a reverse query in "jsonv2" form; elsewhere their "Unable to geocode" reply.
class GeocodingApi {
public:
    GeocodingApi() = delete;
    static void install(ApiRouter& router, ServiceState& state);
};

} // namespace standin
