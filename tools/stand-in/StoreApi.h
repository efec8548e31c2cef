#pragma once

#include "tools/stand-in/ApiRouter.h"
#include "tools/stand-in/ServiceState.h"

namespace standin {

// MobileStoreApi: the stores near a position, of a promotion near a position, or of a city.
class StoreApi {
public:
    StoreApi() = delete;
    static void install(ApiRouter& router, ServiceState& state);
};

} // namespace standin
