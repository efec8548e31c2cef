/*
 * Turns the related-products reply into product models and reports an empty result as a failure.
 */
#include "server/actions/BRVGetRelatedProductsAction.h"

#include "server/data/ModelConversion.h"

const ActionRow& BRVGetRelatedProductsAction::row() const {
    static constexpr ActionRow settings{.path = "/umbraco/api/MobileProductApi/GetRelatedProducts"};
    return settings;
}

void BRVGetRelatedProductsAction::succeed(Delegate& delegate, const std::optional<core::Value>& json,
                                          const net::HttpRequestPtr&) {
    std::vector<std::shared_ptr<BRVProductData>> products;
    // Each element goes through fromRelatedProductJSON instead of the default conversion; no JSON
    // leaves the list empty.
    if (json)
        products = conversion::models<BRVProductData>(*json, BRVProductData::fromRelatedProductJSON);
    // Empty means failure, so success always carries at least one product, moved into the
    // callback.
    if (products.empty())
        delegate.onResponseGetRelatedProductsFail();
    else
        delegate.onResponseGetRelatedProductsSuccess(std::move(products));
}
