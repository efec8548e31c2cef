#pragma once

#include "tools/stand-in/ApiRouter.h"
#include "tools/stand-in/ServiceState.h"

namespace standin {

// MobileGeneralApi: the token request and check, the update check, the device token and the cities.
class GeneralApi {
public:
    GeneralApi() = delete;
    static void install(ApiRouter& router, ServiceState& state);
};

} // namespace standin
