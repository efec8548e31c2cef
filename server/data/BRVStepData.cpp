/*
 * Builds one look step from its reply object, always attaching a product parsed from
 * RelatedProduct, even when that key is absent.
 */
#include "server/data/BRVStepData.h"

#include "server/data/ModelConversion.h"

std::shared_ptr<BRVStepData> BRVStepData::fromJSON(const core::Value& step) {
    auto data = std::make_shared<BRVStepData>();
    data->mimageUrl = conversion::unchanged(step["ImageUrl"]);
    data->mtitle = conversion::unchanged(step["Title"]);
    data->mdescription = conversion::unchanged(step["Description"]);
    data->mproductData = BRVProductData::fromStepProductJSON(step["RelatedProduct"]);
    return data;
}
