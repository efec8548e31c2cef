#pragma once

#include "tools/stand-in/ApiRouter.h"
#include "tools/stand-in/ServiceState.h"

namespace standin {

// MobilePromotionApi: all promotions, or those of one store.
class PromotionApi {
public:
    PromotionApi() = delete;
    static void install(ApiRouter& router, ServiceState& state);
};

} // namespace standin
