#include "platform/core/Log.h"
#include "server/data/BRVLookStore.h"
#include "server/status/BRVStatusUtility.h"
#include "tests/support/ActionFixture.h"
#include "tests/support/RecordingLookDelegate.h"
#include "tests/support/ScratchFolder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace {

using testing_support::reply;
using LookDelegate = testing_support::RecordingLookDelegate;

using Starter = testing_support::LookStarter;
using testing_support::startLookAction;

const std::string statusAlert = " !网络连接异常，请稍后再试";
const std::string jsonAlert = " !网络连接失败，请稍后再试";
const std::string renewal = " +renew"; // see RecordingLookDelegate::outcome

class LookActionTest : public testing_support::ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        BRVLookStore::shared().setFolder(m_folder);
        loop().setWallTime(1'400'000'000);
        holdToken("t0k");
        auto page = [](const char* key, core::Value value, int pageNumber) {
            return core::Dictionary{{key, std::move(value)}, {"pageSize", 6}, {"pageNumber", pageNumber}};
        };
        delegate->parameters = {
            {"onRequestSearchActionUP", page("keyword", "lip", 1)},
            {"onRequestSearchActionDOWN", page("keyword", "lip", 2)},
            {"onRequestFilterByCategoryActionUp", page("categoryID", 3, 1)},
            {"onRequestFilterByCategoryActionDown", page("categoryID", 3, 2)},
            {"onRequestLikeAction", {{"lookID", 12}}},
            {"onRequestLooksLikeAction", {{"lookID", "12"}}},
            {"onRequestGetLookDetailDataAction", {{"lookID", 12}}},
            {"onRequestSetMyFavoritesAction", {{"looksID", "7,5,2"}}},
            {"onRequestRemoveMyFavoriteAction", {{"lookID", 4}}},
            // Never asked: the action writes its own query.
            {"onRequestGetLooksByIDAction", {{"unused", 1}}},
            {"onRequestGetGuessLooksDataAction", {{"lookID", 12}}},
        };
    }
    void TearDown() override {
        BRVLookStore::shared().setFolder({});
        ActionTest::TearDown();
    }

    // Runs one request to its end from a clean slate; returns its outcome.
    std::string run(const Starter& starter) {
        delegate->calls.clear();
        links->calls.clear();
        ui::AlertView::removeAllVisible();
        auto action = starter(delegate);
        loop().runUntilIdle();
        EXPECT_EQ(action->m_request, nullptr);
        return delegate->outcome(links->calls);
    }

    void likeInTurn(const std::vector<std::string>& lookIds) {
        for (const auto& id : lookIds) {
            loop().advance(1);
            auto look = std::make_shared<BRVLookData>();
            look->mid = id;
            BRVStatusUtility::saveLookLikeData(look);
        }
    }

    std::shared_ptr<LookDelegate> delegate = std::make_shared<LookDelegate>();
    testing_support::ScratchFolder m_folder{"look-actions"};
};

constexpr const char* twoLooks =
    R"([{"ID":1,"Title":"A","ImageUrl":"/a.jpg","Likes":3},{"ID":"2","Title":"B"}])";
constexpr const char* notJSON = "<html>busy</html>";

// One look action through its main replies: the delegate's calls, alerts and token renewal of each.
struct ActionCase {
    const char* name;
    Starter starter;
    // Method, path and query, then the form of a POST.
    std::string request;
    int timeoutSeconds;
    bool keepsAlive;
    int goodStatus;
    const char* goodBody;
    std::string onGood;
    const char* emptyBody;
    std::string onEmpty;
    std::string onNotJSON;
    std::string on401;
    std::string on500;
};

std::string sent(const net::TransferOrder& order) {
    std::string url = order.url;
    url.erase(0, std::string_view("http://api.school.test").size());
    return order.method + " " + url + (order.body.empty() ? "" : " " + order.body);
}

// "MobileLookApi/Name" of the request column.
std::string pathOf(const std::string& request) {
    auto start = request.find("MobileLookApi/");
    return request.substr(start, request.find_first_of("? ", start) - start);
}

TEST_F(LookActionTest, EveryLookActionSendsItsRequestAndReportsEachKindOfReply) {
    const std::string page = R"({"TotalCount":12,"CurrentPage":1,"Looks":[{"ID":1},{"ID":2}]})";
    const std::string emptyPage = R"({"TotalCount":12,"CurrentPage":3,"Looks":[]})";
    const std::string counts = R"({"Likes":41,"HadFavorited":1})";
    const std::string detail = R"({"ID":12,"Title":"Smoky","Steps":[{"Title":"1"},{"Title":"2"}]})";
    const std::string categories = R"([{"ID":3,"Title":"唇妆"},{"ID":"4","Title":"眼妆"}])";
    const std::string looks = "success looks[1,2]";
    const std::string noLooks = "success looks[]";
    const ActionCase cases[] = {
        {"GetRecommends",
         startLookAction<BRVGetRecommendsAction>(&BRVGetRecommendsAction::requestGetRecommendsData),
         "GET /umbraco/api/MobileLookApi/GetRecommends?token=t0k", 15, false, 200, twoLooks, looks, "[]",
         "fail", "fail", "fail" + renewal, "fail"},
        {"GetCategories",
         startLookAction<BRVGetCategoriesAction>(&BRVGetCategoriesAction::requestGetCategoriesData),
         "GET /umbraco/api/MobileLookApi/GetCategories?token=t0k", 15, false, 200, categories.c_str(),
         "success categories[3,4]", "[]", "fail", "fail", "fail" + renewal, "fail" + statusAlert},
        {"Search, upper list", startLookAction<BRVSearchAction>([](BRVSearchAction& action) {
             action.requestSearchWithOption(true);
         }),
         "GET /umbraco/api/MobileLookApi/Search?keyword=lip&pageSize=6&pageNumber=1&token=t0k", 15, false,
         200, page.c_str(), "success page total=12 page=1 looks[1,2] up=1", emptyPage.c_str(),
         "success page total=12 page=3 looks[] up=0", "fail" + jsonAlert, "fail" + renewal,
         "fail" + statusAlert},
        {"FilterByCategory, lower list",
         startLookAction<BRVFilterByCategoryAction>(
             [](BRVFilterByCategoryAction& action) { action.requestFilterByCategoryWithOption(false); }),
         "GET /umbraco/api/MobileLookApi/FilterByCategory?categoryID=3&pageSize=6&pageNumber=2&token=t0k", 15,
         false, 200, page.c_str(), "success page total=12 page=1 looks[1,2] up=0", emptyPage.c_str(),
         "success page total=12 page=3 looks[] up=0", "fail" + jsonAlert, "fail" + renewal,
         "fail" + statusAlert},
        {"Like", startLookAction<BRVLikeAction>(&BRVLikeAction::requestLikeIt),
         "POST /umbraco/api/MobileLookApi/Like lookID=12&token=t0k", 10, true, 200, counts.c_str(),
         "success Likes=41 HadFavorited=1", "[]", "success Likes=0 HadFavorited=0", jsonAlert,
         "fail" + renewal, "fail" + statusAlert},
        {"LooksLike", startLookAction<BRVLooksLikeAction>([](BRVLooksLikeAction& action) {
             action.requestLooksLikeIt(10003);
         }),
         "POST /umbraco/api/MobileLookApi/Like lookID=12&token=t0k", 10, true, 200, counts.c_str(),
         "success Likes=41 HadFavorited=1 LookTag=10003", "[]",
         "success Likes=0 HadFavorited=0 LookTag=10003", jsonAlert, "fail" + renewal, "fail" + statusAlert},
        {"GetLookDetail",
         startLookAction<BRVGetLookDetailAction>(&BRVGetLookDetailAction::requestGetLookDetail),
         "GET /umbraco/api/MobileLookApi/GetDetail?lookID=12&token=t0k", 15, false, 200, detail.c_str(),
         "success look 12 steps=2", "[]", "success look 0 steps=0", "fail" + jsonAlert, "fail" + renewal,
         "fail" + statusAlert},
        {"GetFavorites", startLookAction<BRVGetFavoritesAction>(&BRVGetFavoritesAction::requestGetFavorites),
         "GET /umbraco/api/MobileLookApi/GetFavorites?token=t0k", 15, false, 200, twoLooks, looks, "[]",
         noLooks, noLooks, "fail" + renewal, "fail" + statusAlert},
        {"SetMyFavorites",
         startLookAction<BRVSetMyFavoritesAction>(&BRVSetMyFavoritesAction::requestSetMyFavorites),
         "POST /umbraco/api/MobileLookApi/SetMyFavorites looksID=7%2C5%2C2&token=t0k", 10, true, 204, "",
         "success", "[]", "success", "success", "fail" + renewal, "fail"},
        {"RemoveMyFavorite",
         startLookAction<BRVRemoveMyFavoriteAction>(&BRVRemoveMyFavoriteAction::requestRemoveMyFavorite),
         "POST /umbraco/api/MobileLookApi/RemoveMyFavorite lookID=4&token=t0k", 10, true, 204, "", "", "[]",
         "", "", renewal, ""},
        {"GetLooksByID", startLookAction<BRVGetLooksByIDAction>(&BRVGetLooksByIDAction::requestGetLooksByIDs),
         "GET /umbraco/api/MobileLookApi/GetLooksByID?token=t0k", 10, true, 200, twoLooks, looks, "[]",
         noLooks, noLooks, "fail" + renewal, "fail" + statusAlert},
        {"GetGuessLooks",
         startLookAction<BRVGetGuessLooksAction>(&BRVGetGuessLooksAction::requestGetGuessLooksByIDs),
         "GET /umbraco/api/MobileLookApi/GetGuessYouLikeLooks?lookID=12&token=t0k", 15, false, 200, twoLooks,
         looks, "[]", noLooks, noLooks, "fail", "fail" + statusAlert},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        auto path = pathOf(row.request);

        transport->respond(path, reply(row.goodStatus, row.goodBody));
        EXPECT_EQ(run(row.starter), row.onGood);
        const auto& order = transport->lastRequest();
        EXPECT_EQ(sent(order), row.request);
        EXPECT_EQ(order.timeoutSeconds, row.timeoutSeconds);
        EXPECT_EQ(order.keepAlive, row.keepsAlive);

        transport->respond(path, reply(200, row.emptyBody));
        EXPECT_EQ(run(row.starter), row.onEmpty) << "empty list";
        transport->respond(path, reply(200, notJSON));
        EXPECT_EQ(run(row.starter), row.onNotJSON) << "not JSON";
        transport->respond(path, reply(401, ""));
        EXPECT_EQ(run(row.starter), row.on401) << "401";
        transport->respond(path, reply(500, ""));
        EXPECT_EQ(run(row.starter), row.on500) << "500";

        auto sentBefore = transport->requests().size();
        links->hostReachable = false;
        EXPECT_EQ(run(row.starter), "noNet") << "offline";
        links->hostReachable = true;
        EXPECT_EQ(transport->requests().size(), sentBefore);
    }
}

TEST_F(LookActionTest, EachPageAndEachLikeCarriesTheFlagOfItsOwnRequestWhenRepliesCrossOver) {
    transport->hold("");
    auto answerNewestFirst = [&](const std::string& body) {
        loop().runUntilIdle();
        ASSERT_EQ(transport->heldRequests().size(), 2u);
        transport->answerHeld(1, reply(200, body));
        transport->answerHeld(0, reply(200, body));
        loop().runUntilIdle();
    };
    const std::string page = R"({"TotalCount":2,"CurrentPage":1,"Looks":[{"ID":5}]})";

    auto search = std::make_shared<BRVSearchAction>();
    search->m_delegate = delegate;
    search->requestSearchWithOption(true);
    search->requestSearchWithOption(false);
    answerNewestFirst(page);
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"success page total=2 page=1 looks[5] up=0",
                                                         "success page total=2 page=1 looks[5] up=1"}));

    delegate->calls.clear();
    auto filter = std::make_shared<BRVFilterByCategoryAction>();
    filter->m_delegate = delegate;
    filter->requestFilterByCategoryWithOption(true);
    filter->requestFilterByCategoryWithOption(false);
    answerNewestFirst(page);
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"success page total=2 page=1 looks[5] up=0",
                                                         "success page total=2 page=1 looks[5] up=1"}));

    delegate->calls.clear();
    auto like = std::make_shared<BRVLooksLikeAction>();
    like->m_delegate = delegate;
    like->requestLooksLikeIt(10003);
    like->requestLooksLikeIt(7);
    answerNewestFirst(R"({"Likes":8,"HadFavorited":0})");
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"success Likes=8 HadFavorited=0 LookTag=7",
                                                         "success Likes=8 HadFavorited=0 LookTag=10003"}));
}

TEST_F(LookActionTest, LooksByIDAsksOnceForEveryLikedLookNewestFirstWithAnEscapedQuery) {
    holdToken("a+b/c=");
    likeInTurn({"2", "5", "7"});
    transport->respond("GetLooksByID", reply(200, twoLooks));
    EXPECT_EQ(run(startLookAction<BRVGetLooksByIDAction>(&BRVGetLooksByIDAction::requestGetLooksByIDs)),
              "success looks[1,2]");
    ASSERT_EQ(transport->requests().size(), 1u);
    EXPECT_EQ(sent(transport->lastRequest()),
              "GET /umbraco/api/MobileLookApi/GetLooksByID?token=a%2Bb%2Fc%3D&"
              "looksID=7&looksID=5&looksID=2");
}

TEST_F(LookActionTest, AFailedRecommendationRequestLogsItsStatusBeforeTheCommonFailureHandling) {
    std::vector<std::string> lines;
    core::Log::setSink([&lines](std::string_view line) { lines.emplace_back(line); });
    transport->respond("GetRecommends", reply(401, ""));
    EXPECT_EQ(run(startLookAction<BRVGetRecommendsAction>(&BRVGetRecommendsAction::requestGetRecommendsData)),
              "fail" + renewal);
    core::Log::setSink({});
    auto own = std::ranges::find(lines, "request-responseStatusCode--------401");
    auto common = std::ranges::find(lines, "responseStatusCode---[401]");
    ASSERT_NE(own, lines.end());
    EXPECT_LT(own, common);
}

} // namespace
