/*
 * Registers the MobileLookApi routes, which answer from the demo looks, categories and products in
 * ServiceState and keep likes and favourites in its activity and member stores. Listings turn each
 * look into a summary through Replies. The search and the category filter share replyPage, which
 * takes a predicate, collects the summaries of the matching looks in demo order and hands them to
 * Replies::page. The favourites routes use Access::Member and act on memberId(); the rest use
 * Access::Token.
 */
#include "tools/stand-in/LookApi.h"

#include "tools/stand-in/Replies.h"

#include <algorithm>

namespace standin {

namespace {

constexpr const char* prefix = "/umbraco/api/MobileLookApi/";
// The upper bound for pageSize; pageNumber has its own cap of 100000.
constexpr int largestPage = 100;

bool hasCategory(const nlohmann::json& look, int categoryId) {
    // at() throws when a look has no CategoryIDs; each JSON id is compared with the integer, so
    // only numeric ids can match.
    auto& ids = look.at("CategoryIDs");
    return std::find(ids.begin(), ids.end(), categoryId) != ids.end();
}

bool matches(ServiceState& state, const nlohmann::json& look, const std::string& keyword) {
    // An empty keyword keeps every look, so a bare search lists the whole demo.
    if (keyword.empty())
        return true;
    auto title = look.at("Title").get<std::string>();
    // Semicolons are dropped from the title before matching, so a title "A;B" is found by the
    // keyword "AB". Each test is a case-sensitive byte substring search: on the title, then on
    // each tag, then on each step's product title.
    std::erase(title, ';');
    if (title.find(keyword) != std::string::npos)
        return true;
    for (auto& tag : look.at("Tags")) {
        if (tag.get<std::string>().find(keyword) != std::string::npos)
            return true;
    }
    for (auto& step : look.at("Steps")) {
        auto& product = *state.demo.product(step.at("ProductId").get<int>());
        if (product.at("Title").get<std::string>().find(keyword) != std::string::npos)
            return true;
    }
    return false;
}

template <typename Keep>
void replyPage(ApiCall& call, ServiceState& state, Keep keep) {
    // integerIn throws for values outside these ranges, such as a pageSize of 0 or 101.
    int pageSize = call.integerIn("pageSize", 1, largestPage);
    int pageNumber = call.integerIn("pageNumber", 1, 100000);
    auto found = nlohmann::json::array();
    for (auto& look : state.demo.looks()) {
        if (keep(look))
            found.push_back(Replies::lookSummary(state, look));
    }
    // TotalCount counts every match before paging: with 7 matches, pageSize 5 and pageNumber 2 it
    // stays 7, while Looks holds only what Replies::page picks.
    call.replyJson({{"TotalCount", found.size()},
                    {"CurrentPage", pageNumber},
                    {"Looks", Replies::page(found, pageNumber, pageSize)}});
}

nlohmann::json summaries(ServiceState& state, const std::vector<int>& ids) {
    auto result = nlohmann::json::array();
    // Ids with no demo look are skipped; the rest keep the caller's order, duplicates included.
    for (int id : ids) {
        if (auto* look = state.demo.look(id))
            result.push_back(Replies::lookSummary(state, *look));
    }
    return result;
}

void like(ApiCall& call, ServiceState& state) {
    int id = call.integer("lookID");
    auto* look = state.demo.look(id);
    if (!look)
        return call.replyError(404, "no look with this id");
    // The like count starts from the demo's Likes figure, and the activity store keeps the
    // additions on top of it.
    int likes = state.activity.addLike(id, look->at("Likes").get<int>());
    int favourited = 0;
    // A like from a signed-in member also adds the look to that member's favourites and reports
    // HadFavorited 1; a caller who is not signed in gets 0.
    if (auto member = call.signedInMember()) {
        state.members.addFavourites(*member, {id});
        favourited = 1;
    }
    call.replyJson({{"Likes", likes}, {"HadFavorited", favourited}});
}

void guessYouLike(ApiCall& call, ServiceState& state) {
    int id = call.integer("lookID");
    auto* look = state.demo.look(id);
    if (!look)
        return call.replyError(404, "no look with this id");
    auto result = nlohmann::json::array();
    for (auto& other : state.demo.looks()) {
        // A look qualifies when it shares at least one category id with the given look; the given
        // look itself is left out by comparing ID.
        bool shares = std::any_of(
            look->at("CategoryIDs").begin(), look->at("CategoryIDs").end(),
            [&other](const nlohmann::json& category) { return hasCategory(other, category.get<int>()); });
        if (other.at("ID") != id && shares)
            result.push_back(Replies::lookSummary(state, other));
    }
    call.replyJson(result);
}

} // namespace

void LookApi::install(ApiRouter& router, ServiceState& state) {
    std::string path = prefix;
    router.get(path + "GetRecommends", Access::Token, [&state](ApiCall& call) {
        auto result = nlohmann::json::array();
        for (auto& look : state.demo.looks()) {
            // A look without "Recommended" counts as not recommended.
            if (look.value("Recommended", false))
                result.push_back(Replies::lookSummary(state, look));
        }
        call.replyJson(result);
    });
    router.get(path + "GetCategories", Access::Token, [&state](ApiCall& call) {
        auto result = nlohmann::json::array();
        for (auto& category : state.demo.categories())
            result.push_back({{"ID", category.at("ID")},
                              {"Title", category.at("Title")},
                              {"ImageUrl", category.at("ImageUrl")}});
        call.replyJson(result);
    });
    router.get(path + "Search", Access::Token, [&state](ApiCall& call) {
        auto keyword = call.text("keyword");
        replyPage(call, state, [&](const nlohmann::json& look) { return matches(state, look, keyword); });
    });
    router.get(path + "FilterByCategory", Access::Token, [&state](ApiCall& call) {
        int categoryId = call.integer("categoryID");
        // An unknown category is answered with 404 before any paging parameter is read, so a bad
        // pageSize goes unreported in that case.
        if (!state.demo.category(categoryId))
            return call.replyError(404, "no category with this id");
        replyPage(call, state,
                  [categoryId](const nlohmann::json& look) { return hasCategory(look, categoryId); });
    });
    router.post(path + "Like", Access::Token, [&state](ApiCall& call) { like(call, state); });
    router.get(path + "GetDetail", Access::Token, [&state](ApiCall& call) {
        auto* look = state.demo.look(call.integer("lookID"));
        if (!look)
            return call.replyError(404, "no look with this id");
        call.replyJson(Replies::lookDetail(state, *look));
    });
    router.get(path + "GetFavorites", Access::Member, [&state](ApiCall& call) {
        call.replyJson(summaries(state, state.members.find(call.memberId())->favourites));
    });
    router.post(path + "SetMyFavorites", Access::Member, [&state](ApiCall& call) {
        auto ids = call.commaIntegers("looksID");
        // Ids with no demo look are dropped before storing, so only demo looks become favourites.
        std::erase_if(ids, [&state](int id) { return !state.demo.look(id); });
        // The list comes newest first: add the oldest first so that the newest leads.
        std::reverse(ids.begin(), ids.end());
        state.members.addFavourites(call.memberId(), ids);
        call.replyNoContent();
    });
    router.post(path + "RemoveMyFavorite", Access::Member, [&state](ApiCall& call) {
        state.members.removeFavourite(call.memberId(), call.integer("lookID"));
        call.replyNoContent();
    });
    router.get(path + "GetLooksByID", Access::Token,
               [&state](ApiCall& call) { call.replyJson(summaries(state, call.integers("looksID"))); });
    router.get(path + "GetGuessYouLikeLooks", Access::Token,
               [&state](ApiCall& call) { guessYouLike(call, state); });
}

} // namespace standin
