/*
 * Builds the JSON shapes the handlers reply with, joining a demo record with what ServiceState
 * keeps in memory: like counts and ratings from activity, and related products from demo.
 * lookDetail extends lookSummary with the steps, while page only slices an array that is already
 * built.
 */
#include "tools/stand-in/Replies.h"

#include <cmath>

namespace standin {

nlohmann::json Replies::lookSummary(ServiceState& state, const nlohmann::json& look) {
    int id = look.at("ID").get<int>();
    // Likes is whatever activity.likes gives for this id and the demo record's own Likes count.
    return {{"ID", id},
            {"Title", look.at("Title")},
            {"ImageUrl", look.at("ImageUrl")},
            {"Likes", state.activity.likes(id, look.at("Likes").get<int>())}};
}

nlohmann::json Replies::lookDetail(ServiceState& state, const nlohmann::json& look) {
    auto detail = lookSummary(state, look);
    auto steps = nlohmann::json::array();
    for (auto& step : look.at("Steps")) {
        // Each step's ProductId is expected to name a demo product, as the pointer is used
        // directly.
        auto& product = *state.demo.product(step.at("ProductId").get<int>());
        steps.push_back({{"Title", step.at("Title")},
                         {"Description", step.at("Description")},
                         {"ImageUrl", step.at("ImageUrl")},
                         {"RelatedProduct",
                          {{"Id", product.at("Id")},
                           {"Title", product.at("Title")},
                           {"ImageUrl", product.at("ImageUrl")},
                           {"Description", product.at("Description")},
                           {"BuyLink", product.at("BuyLink")}}}});
    }
    detail["Steps"] = std::move(steps);
    return detail;
}

namespace {

// The member's own rating in stars as given, half stars kept; whole stars as whole numbers.
nlohmann::json ownStars(std::optional<int> tenths) {
    if (!tenths)
        return 0;
    // Tenths of a star: 40 gives the integer 4, 45 gives 4.5.
    return *tenths % 10 == 0 ? nlohmann::json(*tenths / 10) : nlohmann::json(*tenths / 10.0);
}

} // namespace

nlohmann::json Replies::product(ServiceState& state, const nlohmann::json& product,
                                std::optional<int> memberId) {
    int id = product.at("Id").get<int>();
    // A visitor has no member id, so own stays empty and UserRate comes out 0.
    auto own = memberId ? state.activity.ratingOf(id, *memberId) : std::nullopt;
    double average =
        state.activity.averageStars(id, product.at("Rate").get<double>(), product.at("RateCount").get<int>());
    // Rate rounds the average to one decimal: 4.26 becomes 42.6, rounds to 43 and goes out as 4.3.
    return {{"Id", id},
            {"Title", product.at("Title")},
            {"ImageUrl", product.at("ImageUrl")},
            {"Description", product.at("Description")},
            {"BuyLink", product.at("BuyLink")},
            {"UserRate", ownStars(own)},
            {"Rate", std::round(average * 10) / 10}};
}

nlohmann::json Replies::page(const nlohmann::json& records, int pageNumber, int pageSize) {
    auto result = nlohmann::json::array();
    // Page 2 of size 10 starts at index 10 and takes records 10 to 19; a page past the end yields
    // an empty array.
    size_t first = static_cast<size_t>(pageNumber - 1) * static_cast<size_t>(pageSize);
    for (size_t i = first; i < records.size() && i < first + static_cast<size_t>(pageSize); ++i)
        result.push_back(records[i]);
    return result;
}

} // namespace standin
