/*
 * Builds a category from one list element: ID is read as an integer, and Title and ImageUrl are
 * kept as given.
 */
#include "server/data/BRVCategoryData.h"

#include "server/data/ModelConversion.h"

std::shared_ptr<BRVCategoryData> BRVCategoryData::fromJSON(const core::Value& element) {
    auto category = std::make_shared<BRVCategoryData>();
    category->mid = conversion::integer(element["ID"]);
    category->mtitle = conversion::unchanged(element["Title"]);
    category->mimageUrl = conversion::unchanged(element["ImageUrl"]);
    return category;
}
