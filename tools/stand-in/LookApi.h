#pragma once

#include "tools/stand-in/ApiRouter.h"
#include "tools/stand-in/ServiceState.h"

namespace standin {

// MobileLookApi: recommendations, categories, search and filter pages, likes, look details,
// the member's favourites, looks by ids and guess-you-like looks.
class LookApi {
public:
    LookApi() = delete;
    static void install(ApiRouter& router, ServiceState& state);
};

} // namespace standin
