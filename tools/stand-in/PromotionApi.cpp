/*
 * Registers two token-protected GET routes that reply with promotion records from the demo
 * content: every promotion, or only those whose ids a store lists. Both routes build each record
 * with promotionRecord.
 */
#include "tools/stand-in/PromotionApi.h"

namespace standin {

namespace {

constexpr const char* prefix = "/umbraco/api/MobilePromotionApi/";

// Copies eight fixed keys; at() throws when a demo promotion lacks one, so every promotion must
// carry all of them.
nlohmann::json promotionRecord(const nlohmann::json& promotion) {
    nlohmann::json record;
    for (auto* key :
         {"ID", "Title", "Description", "StoreType", "ImageUrl", "DateStart", "DateEnd", "PromotionTypes"})
        record[key] = promotion.at(key);
    return record;
}

} // namespace

void PromotionApi::install(ApiRouter& router, ServiceState& state) {
    std::string path = prefix;
    router.get(path + "GetAll", Access::Token, [&state](ApiCall& call) {
        auto result = nlohmann::json::array();
        for (auto& promotion : state.demo.promotions())
            result.push_back(promotionRecord(promotion));
        call.replyJson(result);
    });
    router.get(path + "GetAllByStore", Access::Token, [&state](ApiCall& call) {
        auto* store = state.demo.store(call.integer("storeID"));
        if (!store)
            return call.replyError(404, "no store with this id");
        auto result = nlohmann::json::array();
        // Ids in the store's PromotionIDs that match no promotion are skipped, so the reply only
        // holds promotions that exist.
        for (auto& id : store->at("PromotionIDs")) {
            if (auto* promotion = state.demo.promotion(id.get<int>()))
                result.push_back(promotionRecord(*promotion));
        }
        call.replyJson(result);
    });
}

} // namespace standin
