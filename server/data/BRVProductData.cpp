/*
 * Turns the product reply shapes into BRVProductData: productFrom reads the id, image, title and
 * description that every shape shares, rateInfoFrom builds the rating, and each public parser adds
 * only the parts its reply carries.
 */
#include "server/data/BRVProductData.h"

#include "server/data/ModelConversion.h"

namespace {

std::shared_ptr<BRVProductData> productFrom(const core::Value& reply) {
    auto product = std::make_shared<BRVProductData>();
    product->mid = conversion::integer(reply["Id"]);
    product->mimageUrl = conversion::unchanged(reply["ImageUrl"]);
    product->mtitle = conversion::unchanged(reply["Title"]);
    product->mdescription = conversion::unchanged(reply["Description"]);
    return product;
}

// With withAverage false only the member's rate is read and mrateCount stays 0, as in a scan
// reply.
std::shared_ptr<BRVRateInfoData> rateInfoFrom(const core::Value& reply, bool withAverage) {
    auto rateInfo = std::make_shared<BRVRateInfoData>();
    rateInfo->mrate = conversion::integer(reply["UserRate"]);
    if (withAverage)
        rateInfo->mrateCount = conversion::real(reply["Rate"]);
    return rateInfo;
}

} // namespace

std::shared_ptr<BRVProductData> BRVProductData::fromScanProductJSON(const core::Value& reply) {
    auto product = productFrom(reply);
    product->mrateInfoData = rateInfoFrom(reply, false);
    product->mbuyLink = conversion::unchanged(reply["BuyLink"]);
    return product;
}

std::shared_ptr<BRVProductData> BRVProductData::fromDetailJSON(const core::Value& reply) {
    auto product = productFrom(reply);
    product->mrateInfoData = rateInfoFrom(reply, true);
    product->mbuyLink = conversion::unchanged(reply["BuyLink"]);
    return product;
}

// Related products get a rating with its average, but mbuyLink stays empty.
std::shared_ptr<BRVProductData> BRVProductData::fromRelatedProductJSON(const core::Value& element) {
    auto product = productFrom(element);
    product->mrateInfoData = rateInfoFrom(element, true);
    return product;
}

// mrateInfoData stays null here, so code showing a step's product must check it before use; a
// missing BuyLink gives an empty string.
std::shared_ptr<BRVProductData> BRVProductData::fromStepProductJSON(const core::Value& relatedProduct) {
    auto product = productFrom(relatedProduct);
    product->mbuyLink = conversion::safeText(relatedProduct["BuyLink"]);
    return product;
}
