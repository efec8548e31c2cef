/*
 * Drives each look-related server action through the shared reply-scenario fixture and checks what
 * it sends and what its delegate, alert and link recorders receive. The fixture points the shared
 * look store at its own scratch folder and starts the loop's wall clock at a fixed value, so likes
 * saved through likeInTurn get increasing, repeatable times. The table test gives one Scenario per
 * action to checkEveryScenario. The remaining tests cover replies that arrive in the opposite
 * order to their requests, the liked-look query that GetLooksByID builds itself, and the order of
 * log lines on a refused recommendation request.
 */
#include "platform/core/Log.h"
#include "server/data/BRVLookStore.h"
#include "server/status/BRVStatusUtility.h"
#include "tests/support/LookActionRecorder.h"
#include "tests/support/ReplyScenarios.h"
#include "tests/support/ScratchFolder.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using namespace testing_support;

// Fixture whose delegate is a LookActionRecorder. It binds the shared look store to this test's
// scratch folder after the base setup, and unbinds it before the base teardown.
class LookActionTest : public ReplyScenarioTest<LookActionRecorder> {
protected:
    void SetUp() override {
        ReplyScenarioTest::SetUp();
        // The folder member is built with the fixture, before SetUp runs, so it already exists
        // when the store is pointed at it.
        BRVLookStore::shared().setFolder(m_folder);
        // Starts the loop's wall clock at a fixed value; likeInTurn then moves it forward from
        // here, so like order repeats on every run.
        loop().setWallTime(1'400'000'000);
    }
    void TearDown() override {
        // Unbinding before the base teardown leaves the shared store with no path to this
        // fixture's folder once the test ends.
        BRVLookStore::shared().setFolder({});
        ReplyScenarioTest::TearDown();
    }

    // Saves a like for each id in the given order, advancing the clock by 1 before each save so
    // that every like is later than the one before. For {"2","5","7"}, look 7 is the newest and
    // look 2 the oldest.
    void likeInTurn(const std::vector<std::string>& lookIds) {
        for (const auto& id : lookIds) {
            loop().advance(1);
            // A look carrying only its id is all the liked-look query below needs.
            auto look = std::make_shared<BRVLookData>();
            look->mid = id;
            BRVStatusUtility::saveLookLikeData(look);
        }
    }

    // Named scratch folder that SetUp hands to the look store.
    testing_support::ScratchFolder m_folder{"look-actions"};
};

// The two IDs differ in JSON type, one a number and one a string, and the second look lacks the
// image and likes fields. The expected report looks[1,2] shows that both are read as ids.
constexpr const char* twoLooks =
    R"([{"ID":1,"Title":"A","ImageUrl":"/a.jpg","Likes":3},{"ID":"2","Title":"B"}])";

// Starters shared by the table and the single tests. Each one begins its request through the
// member function it is given.
const auto recommends = starting<BRVGetRecommendsAction>(&BRVGetRecommendsAction::requestGetRecommendsData);
const auto looksByID = starting<BRVGetLooksByIDAction>(&BRVGetLooksByIDAction::requestGetLooksByIDs);

// Paging parameters for the search and filter rows: the given key first, then a page size of 6 and
// the page number. For ("keyword", "lip", 1), the table expects the query
// keyword=lip&pageSize=6&pageNumber=1.
core::Dictionary page(const char* key, core::Value value, int pageNumber) {
    return {{key, std::move(value)}, {"pageSize", 6}, {"pageNumber", pageNumber}};
}

// Each Scenario gives the request line expected for its hook parameters with the token t0k. It
// then gives what the good reply, any other replies, a non-JSON body, a refusal and a server error
// should each leave in the recorded calls, alerts and links.
TEST_F(LookActionTest, EveryLookActionSendsItsRequestAndReportsEachKindOfReply) {
    // Search for the upper list reports up=1 for this page but up=0 for the empty third page. The
    // lower-list filter reports up=0 for both.
    const std::string pageReply = R"({"TotalCount":12,"CurrentPage":1,"Looks":[{"ID":1},{"ID":2}]})";
    const std::string emptyPage = R"({"TotalCount":12,"CurrentPage":3,"Looks":[]})";
    const std::string counts = R"({"Likes":41,"HadFavorited":1})";
    const std::string api = "/umbraco/api/MobileLookApi/";
    // Shared endings. failed records only fail. renewed also records a renewToken link. badStatus
    // and badReply add the server-trouble or the bad-reply alert to fail.
    const Ending failed{.calls = {"fail"}};
    const Ending renewed{.calls = {"fail"}, .links = {"renewToken"}};
    const Ending badStatus{.calls = {"fail"}, .alerts = {serverTroubleAlert}};
    const Ending badReply{.calls = {"fail"}, .alerts = {badReplyAlert}};
    const Ending looks{.calls = {"success looks[1,2]"}};
    const Ending noLooks{.calls = {"success looks[]"}};
    // The rows differ where the actions differ. GetRecommends reports a server error without an
    // alert. An empty array is a failure for recommendations and categories, but an empty look
    // list for favorites, GetLooksByID and guesses. Like reports zero counts for it.
    // RemoveMyFavorite records nothing on any reply, apart from renewing the token on refusal.
    // GetGuessLooks fails without renewal when refused. The POST rows use a 10-second timeout with
    // keep-alive, and the comma in "7,5,2" is sent as %2C.
    const Scenario scenarios[] = {
        {.name = "GetRecommends",
         .start = recommends,
         .request = "GET " + api + "GetRecommends?token=t0k",
         .good = {reply(200, twoLooks), looks},
         .others = {{reply(200, "[]"), failed}},
         .notJSON = failed,
         .refused = renewed,
         .serverError = failed},
        {.name = "GetCategories",
         .start = starting<BRVGetCategoriesAction>(&BRVGetCategoriesAction::requestGetCategoriesData),
         .request = "GET " + api + "GetCategories?token=t0k",
         .good = {reply(200, R"([{"ID":3,"Title":"唇妆"},{"ID":"4","Title":"眼妆"}])"),
                  {.calls = {"success categories[3,4]"}}},
         .others = {{reply(200, "[]"), failed}},
         .notJSON = failed,
         .refused = renewed,
         .serverError = badStatus},
        {.name = "Search, upper list",
         .start =
             starting<BRVSearchAction>([](BRVSearchAction& action) { action.requestSearchWithOption(true); }),
         .parameters = page("keyword", "lip", 1),
         .request = "GET " + api + "Search?keyword=lip&pageSize=6&pageNumber=1&token=t0k",
         .good = {reply(200, pageReply), {.calls = {"success page total=12 page=1 looks[1,2] up=1"}}},
         .others = {{reply(200, emptyPage), {.calls = {"success page total=12 page=3 looks[] up=0"}}}},
         .notJSON = badReply,
         .refused = renewed,
         .serverError = badStatus},
        {.name = "FilterByCategory, lower list",
         .start = starting<BRVFilterByCategoryAction>(
             [](BRVFilterByCategoryAction& action) { action.requestFilterByCategoryWithOption(false); }),
         .parameters = page("categoryID", 3, 2),
         .request = "GET " + api + "FilterByCategory?categoryID=3&pageSize=6&pageNumber=2&token=t0k",
         .good = {reply(200, pageReply), {.calls = {"success page total=12 page=1 looks[1,2] up=0"}}},
         .others = {{reply(200, emptyPage), {.calls = {"success page total=12 page=3 looks[] up=0"}}}},
         .notJSON = badReply,
         .refused = renewed,
         .serverError = badStatus},
        {.name = "Like",
         .start = starting<BRVLikeAction>(&BRVLikeAction::requestLikeIt),
         .parameters = {{"lookID", 12}},
         .request = "POST " + api + "Like lookID=12&token=t0k",
         .timeoutSeconds = 10,
         .keepAlive = true,
         .good = {reply(200, counts), {.calls = {"success Likes=41 HadFavorited=1"}}},
         .others = {{reply(200, "[]"), {.calls = {"success Likes=0 HadFavorited=0"}}}},
         .notJSON = {.alerts = {badReplyAlert}},
         .refused = renewed,
         .serverError = badStatus},
        {.name = "LooksLike",
         .start = starting<BRVLooksLikeAction>(
             [](BRVLooksLikeAction& action) { action.requestLooksLikeIt(10003); }),
         .parameters = {{"lookID", "12"}},
         .request = "POST " + api + "Like lookID=12&token=t0k",
         .timeoutSeconds = 10,
         .keepAlive = true,
         .good = {reply(200, counts), {.calls = {"success Likes=41 HadFavorited=1 LookTag=10003"}}},
         .others = {{reply(200, "[]"), {.calls = {"success Likes=0 HadFavorited=0 LookTag=10003"}}}},
         .notJSON = {.alerts = {badReplyAlert}},
         .refused = renewed,
         .serverError = badStatus},
        {.name = "GetLookDetail",
         .start = starting<BRVGetLookDetailAction>(&BRVGetLookDetailAction::requestGetLookDetail),
         .parameters = {{"lookID", 12}},
         .request = "GET " + api + "GetDetail?lookID=12&token=t0k",
         .good = {reply(200, R"({"ID":12,"Title":"Smoky","Steps":[{"Title":"1"},{"Title":"2"}]})"),
                  {.calls = {"success look 12 steps=2"}}},
         .others = {{reply(200, "[]"), {.calls = {"success look 0 steps=0"}}}},
         .notJSON = badReply,
         .refused = renewed,
         .serverError = badStatus},
        {.name = "GetFavorites",
         .start = starting<BRVGetFavoritesAction>(&BRVGetFavoritesAction::requestGetFavorites),
         .request = "GET " + api + "GetFavorites?token=t0k",
         .good = {reply(200, twoLooks), looks},
         .others = {{reply(200, "[]"), noLooks}},
         .notJSON = noLooks,
         .refused = renewed,
         .serverError = badStatus},
        {.name = "SetMyFavorites",
         .start = starting<BRVSetMyFavoritesAction>(&BRVSetMyFavoritesAction::requestSetMyFavorites),
         .parameters = {{"looksID", "7,5,2"}},
         .request = "POST " + api + "SetMyFavorites looksID=7%2C5%2C2&token=t0k",
         .timeoutSeconds = 10,
         .keepAlive = true,
         .good = {reply(204, ""), {.calls = {"success"}}},
         .others = {{reply(200, "[]"), {.calls = {"success"}}}},
         .notJSON = {.calls = {"success"}},
         .refused = renewed,
         .serverError = failed},
        {.name = "RemoveMyFavorite",
         .start = starting<BRVRemoveMyFavoriteAction>(&BRVRemoveMyFavoriteAction::requestRemoveMyFavorite),
         .parameters = {{"lookID", 4}},
         .request = "POST " + api + "RemoveMyFavorite lookID=4&token=t0k",
         .timeoutSeconds = 10,
         .keepAlive = true,
         .good = {reply(204, ""), {}},
         .others = {{reply(200, "[]"), {}}},
         .notJSON = {},
         .refused = {.links = {"renewToken"}},
         .serverError = {}},
        // The action writes its own query; the hook is never asked.
        {.name = "GetLooksByID",
         .start = looksByID,
         .request = "GET " + api + "GetLooksByID?token=t0k",
         .timeoutSeconds = 10,
         .keepAlive = true,
         .good = {reply(200, twoLooks), looks},
         .others = {{reply(200, "[]"), noLooks}},
         .notJSON = noLooks,
         .refused = renewed,
         .serverError = badStatus},
        {.name = "GetGuessLooks",
         .start = starting<BRVGetGuessLooksAction>(&BRVGetGuessLooksAction::requestGetGuessLooksByIDs),
         .parameters = {{"lookID", 12}},
         .request = "GET " + api + "GetGuessYouLikeLooks?lookID=12&token=t0k",
         .good = {reply(200, twoLooks), looks},
         .others = {{reply(200, "[]"), noLooks}},
         .notJSON = noLooks,
         .refused = failed,
         .serverError = badStatus},
    };
    // Runs every row through the fixture's common checker in table order.
    for (const auto& scenario : scenarios)
        checkEveryScenario(scenario);
}

// One action sends two requests that are both held, and the newer one is answered first. Each
// report must carry the flag or tag of the request it answers, not the value given most recently.
TEST_F(LookActionTest, EachPageAndEachLikeCarriesTheFlagOfItsOwnRequestWhenRepliesCrossOver) {
    transport->hold("");
    // Lets both requests reach the transport, then answers index 1 (the newer) before index 0. A
    // failed ASSERT here leaves only the lambda, and the EXPECT that follows then shows the
    // missing calls.
    auto answerNewestFirst = [&](const std::string& body) {
        loop().runUntilIdle();
        ASSERT_EQ(transport->heldRequests().size(), 2u);
        transport->answerHeld(1, reply(200, body));
        transport->answerHeld(0, reply(200, body));
        loop().runUntilIdle();
    };
    const std::string page = R"({"TotalCount":2,"CurrentPage":1,"Looks":[{"ID":5}]})";

    auto delegate = std::make_shared<LookActionRecorder>();
    auto search = std::make_shared<BRVSearchAction>();
    search->m_delegate = delegate;
    search->requestSearchWithOption(true);
    search->requestSearchWithOption(false);
    answerNewestFirst(page);
    // The second request, sent with false, is answered first, so up=0 comes before up=1 from the
    // first request.
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"success page total=2 page=1 looks[5] up=0",
                                                         "success page total=2 page=1 looks[5] up=1"}));

    delegate->calls.clear();
    auto filter = std::make_shared<BRVFilterByCategoryAction>();
    filter->m_delegate = delegate;
    filter->requestFilterByCategoryWithOption(true);
    filter->requestFilterByCategoryWithOption(false);
    answerNewestFirst(page);
    // Same order for the filter: the false request is answered first, then the true one.
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"success page total=2 page=1 looks[5] up=0",
                                                         "success page total=2 page=1 looks[5] up=1"}));

    delegate->calls.clear();
    auto like = std::make_shared<BRVLooksLikeAction>();
    like->m_delegate = delegate;
    like->requestLooksLikeIt(10003);
    like->requestLooksLikeIt(7);
    answerNewestFirst(R"({"Likes":8,"HadFavorited":0})");
    // Tag 7 belongs to the newer request and is reported first; 10003 follows.
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"success Likes=8 HadFavorited=0 LookTag=7",
                                                         "success Likes=8 HadFavorited=0 LookTag=10003"}));
}

// The token needs escaping: +, / and = are expected as %2B, %2F and %3D. Likes saved as 2, 5, 7
// come back as one repeated looksID key per look, newest first, after the token.
TEST_F(LookActionTest, LooksByIDAsksOnceForEveryLikedLookNewestFirstWithAnEscapedQuery) {
    holdToken("a+b/c=");
    likeInTurn({"2", "5", "7"});
    // The hook gets empty parameters because the action builds its query from the saved likes.
    EXPECT_EQ(callsFor(looksByID, {}, reply(200, twoLooks)), std::vector<std::string>{"success looks[1,2]"});
    ASSERT_EQ(transport->requests().size(), 1u);
    EXPECT_EQ(transport->lastRequest().url,
              "http://api.school.test/umbraco/api/MobileLookApi/GetLooksByID?token=a%2Bb%2Fc%3D&"
              "looksID=7&looksID=5&looksID=2");
}

// Captures every log line so the action's own 401 line can be placed before the line written by
// the shared status handling.
TEST_F(LookActionTest, AFailedRecommendationRequestLogsItsStatusBeforeTheCommonFailureHandling) {
    std::vector<std::string> lines;
    core::Log::setSink([&lines](std::string_view line) { lines.emplace_back(line); });
    EXPECT_EQ(callsFor(recommends, {}, reply(401, "")), std::vector<std::string>{"fail"});
    EXPECT_EQ(links->calls, std::vector<std::string>{"renewToken"});
    // EXPECT failures above do not stop the test, so the sink is restored here and nothing logged
    // later is captured.
    core::Log::setSink({});
    // std::ranges::find returns lines.end() for a missing line. The own line must be present and
    // must come before the first common line.
    auto own = std::ranges::find(lines, "request-responseStatusCode--------401");
    auto common = std::ranges::find(lines, "responseStatusCode---[401]");
    ASSERT_NE(own, lines.end());
    EXPECT_LT(own, common);
}

} // namespace
