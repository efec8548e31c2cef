/*
 * Settings and reply of the look categories: only the path differs from the row's defaults.
 */
#include "server/actions/BRVGetCategoriesAction.h"

#include "server/actions/ReplyModels.h"

const ActionRow& BRVGetCategoriesAction::row() const {
    static constexpr ActionRow settings{.path = "/umbraco/api/MobileLookApi/GetCategories"};
    return settings;
}

void BRVGetCategoriesAction::succeed(Delegate& delegate, const std::optional<core::Value>& json,
                                     const net::HttpRequestPtr&) {
    auto categories = replyModels<BRVCategoryData>(json);
    // An empty result, whatever replyModels made of the reply, goes to the fail callback instead.
    if (categories.empty())
        delegate.onResponseGetCategoriesDataFail();
    else
        delegate.onResponseGetCategoriesDataSuccess(categories);
}
