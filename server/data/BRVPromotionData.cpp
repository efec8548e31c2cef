/*
 * Builds a promotion from a list element; the start and end dates pass through decimalText, so a
 * numeric 1400000000 becomes "1400000000.000000" and a missing date "0.000000".
 */
#include "server/data/BRVPromotionData.h"

#include "server/data/ModelConversion.h"

std::shared_ptr<BRVPromotionData> BRVPromotionData::fromJSON(const core::Value& element) {
    auto promotion = std::make_shared<BRVPromotionData>();
    promotion->mid = conversion::integer(element["ID"]);
    promotion->mtitle = conversion::unchanged(element["Title"]);
    promotion->mdescription = conversion::unchanged(element["Description"]);
    promotion->mstoreType = conversion::unchanged(element["StoreType"]);
    promotion->mimageUrl = conversion::unchanged(element["ImageUrl"]);
    promotion->mdateStart = conversion::decimalText(element["DateStart"]);
    promotion->mdateEnd = conversion::decimalText(element["DateEnd"]);
    // PromotionTypes is kept as one text, not split into a list.
    promotion->mpromotionTypes = conversion::unchanged(element["PromotionTypes"]);
    return promotion;
}
