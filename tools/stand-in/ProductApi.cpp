/*
 * Registers the six product routes under one prefix. Reads need Access::Token and rating needs
 * Access::Member. Each handler that names a product goes through productOf, which has already
 * replied 404 when it returns null, so the handler just returns. Product records come from
 * state.demo and per-member ratings from state.activity, shaped for the reply by Replies.
 */
#include "tools/stand-in/ProductApi.h"

#include "tools/stand-in/Replies.h"

#include <cstdio>

namespace standin {

namespace {

constexpr const char* prefix = "/umbraco/api/MobileProductApi/";

// The product of the call's "productID"; a 404 reply and nothing when there is none.
const nlohmann::json* productOf(ApiCall& call, ServiceState& state) {
    auto* product = state.demo.product(call.integer("productID"));
    if (!product)
        call.replyError(404, "no product with this id");
    return product;
}

void comments(ApiCall& call, ServiceState& state) {
    // The page parameters are read before the product is looked up, so they are checked even for
    // an unknown product.
    int pageNumber = call.integerIn("pageNumber", 1, 100000);
    int pageSize = call.integerIn("pageSize", 1, 100);
    auto* product = productOf(call, state);
    if (!product)
        return;
    auto& all = product->at("Comments");
    // TotalCount counts all of the product's comments, not just this page.
    call.replyJson({{"TotalCount", all.size()},
                    {"CurrentPage", pageNumber},
                    {"Comments", Replies::page(all, pageNumber, pageSize)}});
}

void rate(ApiCall& call, ServiceState& state) {
    // The rate runs from 0 to 50 and is stored per member. The reply is the new average, folded
    // with the record's own Rate and RateCount, sent as a bare number with one decimal: 4.26
    // becomes 4.3.
    int tenths = call.integerIn("rate", 0, 50);
    auto* product = productOf(call, state);
    if (!product)
        return;
    int id = product->at("Id").get<int>();
    state.activity.rate(id, call.memberId(), tenths);
    double average = state.activity.averageStars(id, product->at("Rate").get<double>(),
                                                 product->at("RateCount").get<int>());
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", average);
    call.replyText(text, "application/json; charset=utf-8");
}

void relatedLooks(ApiCall& call, ServiceState& state) {
    auto* product = productOf(call, state);
    if (!product)
        return;
    auto result = nlohmann::json::array();
    for (auto& look : state.demo.looks()) {
        for (auto& step : look.at("Steps")) {
            if (step.at("ProductId") == product->at("Id")) {
                result.push_back(Replies::lookSummary(state, look));
                // The break adds each look once, however many of its steps use the product.
                break;
            }
        }
    }
    call.replyJson(result);
}

void relatedProducts(ApiCall& call, ServiceState& state) {
    auto* product = productOf(call, state);
    if (!product)
        return;
    auto result = nlohmann::json::array();
    for (auto& id : product->at("Related")) {
        // Related ids with no product are skipped, and BuyLink is removed from each related
        // record.
        if (auto* related = state.demo.product(id.get<int>())) {
            auto record = Replies::product(state, *related, call.signedInMember());
            record.erase("BuyLink");
            result.push_back(record);
        }
    }
    call.replyJson(result);
}

} // namespace

void ProductApi::install(ApiRouter& router, ServiceState& state) {
    std::string path = prefix;
    router.get(path + "ScanProduct", Access::Token, [&state](ApiCall& call) {
        auto* product = state.demo.productByBarCode(call.nonEmptyText("barCode"));
        // A bar code with no product gives a 404 reply.
        if (!product)
            return call.replyError(404, "no product with this bar code");
        call.replyJson(Replies::product(state, *product, call.signedInMember()));
    });
    router.get(path + "GetDetail", Access::Token, [&state](ApiCall& call) {
        if (auto* product = productOf(call, state))
            call.replyJson(Replies::product(state, *product, call.signedInMember()));
    });
    router.get(path + "GetComments", Access::Token, [&state](ApiCall& call) { comments(call, state); });
    router.post(path + "RateProduct", Access::Member, [&state](ApiCall& call) { rate(call, state); });
    router.get(path + "GetRelatedLooks", Access::Token,
               [&state](ApiCall& call) { relatedLooks(call, state); });
    router.get(path + "GetRelatedProducts", Access::Token,
               [&state](ApiCall& call) { relatedProducts(call, state); });
}

} // namespace standin
