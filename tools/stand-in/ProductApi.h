#pragma once

#include "tools/stand-in/ApiRouter.h"
#include "tools/stand-in/ServiceState.h"

namespace standin {

// MobileProductApi: a product by bar code or id, its comments, ratings, related looks and products.
class ProductApi {
public:
    ProductApi() = delete;
    static void install(ApiRouter& router, ServiceState& state);
};

} // namespace standin
