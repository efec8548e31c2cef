/*
 * Turns the related-looks reply into look models and reports an empty result as a failure.
 */
#include "server/actions/BRVGetRelatedLooksAction.h"

#include "server/data/ModelConversion.h"

const ActionRow& BRVGetRelatedLooksAction::row() const {
    static constexpr ActionRow settings{.path = "/umbraco/api/MobileProductApi/GetRelatedLooks"};
    return settings;
}

void BRVGetRelatedLooksAction::succeed(Delegate& delegate, const std::optional<core::Value>& json,
                                       const net::HttpRequestPtr&) {
    std::vector<std::shared_ptr<BRVLookData>> looks;
    // No JSON leaves the list empty, which falls into the failure branch below.
    if (json)
        looks = conversion::models<BRVLookData>(*json);
    // On success the vector is moved into the by-value callback, so it is not copied.
    if (looks.empty())
        delegate.onResponseGetRelatedLooksFail();
    else
        delegate.onResponseGetRelatedLooksSuccess(std::move(looks));
}
