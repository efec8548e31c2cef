#include "server/data/BRVLookStore.h"
#include "tests/integration/IntegrationFixture.h"
#include "tests/support/LookActionRecorder.h"
#include "tests/support/ReplyScenarios.h"
#include "tests/support/ScratchFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using testing_support::LookActionRecorder;
using testing_support::starting;
using LookStart = testing_support::Start<LookActionRecorder>;

// Failures that alert are expected as "fail" followed by this text, leading space included, so it
// is kept exactly as compared.
const std::string statusAlert = " !网络连接异常，请稍后再试";

class LookIntegrationTest : public testing_support::IntegrationTest {
protected:
    void SetUp() override {
        IntegrationTest::SetUp();
        // Likes saved by likeOnThisPhone land in this fixture's own folder; TearDown takes the
        // folder away again so later fixtures do not write there.
        BRVLookStore::shared().setFolder(m_folder);
        obtainToken();
        // The token must be text because signIn binds this copy to a member on the server side.
        ASSERT_TRUE(BRVDataInterface::commonParam("token").isText());
        m_token = *BRVDataInterface::commonParam("token").text();
    }
    void TearDown() override {
        BRVLookStore::shared().setFolder({});
        IntegrationTest::TearDown();
    }

    // Runs one request until its reply was handled; returns the outcome.
    std::string run(const LookStart& starter, core::Dictionary parameters = {}) {
        // Parameters and both call lists are replaced on every run, so an outcome reflects only
        // this request.
        delegate->parameters = std::move(parameters);
        delegate->calls.clear();
        links->calls.clear();
        // An alert left over from an earlier run would otherwise be read as part of this one's
        // outcome.
        ui::AlertView::removeAllVisible();
        auto action = starter(delegate);
        // Done means the action dropped its request; on a timeout only the expectation fails, and
        // run still returns whatever the recorder holds.
        EXPECT_TRUE(waitUntil("the request of " + action->className() + " to end",
                              [&] { return action->m_request == nullptr; }));
        return delegate->outcome(links->calls);
    }

    // A member the service made, signed in with the device's token.
    int signIn() {
        // Registers straight into the server state rather than through the app, then signs the
        // device token in, so requests carrying the token act for this member.
        auto registration =
            server->state().members.registerMember("mei@example.cn", "secret1", "美美", "13800000000");
        int id = registration.member.value().id;
        server->state().tokens.signIn(m_token, id);
        return id;
    }

    std::vector<int> favourites(int memberId) {
        // value() throws if no member has the id; callers pass only ids from signIn or a
        // registration.
        return server->state().members.find(memberId).value().favourites;
    }

    void likeOnThisPhone(const std::vector<std::string>& lookIds) {
        // A fixed wall time, advanced one second before each save, gives every like a distinct,
        // increasing time; liking 2, 5 and 7 is then expected back as 7,5,2.
        loop().setWallTime(1'400'000'000);
        for (const auto& id : lookIds) {
            loop().advance(1);
            auto look = std::make_shared<BRVLookData>();
            look->mid = id;
            BRVStatusUtility::saveLookLikeData(look);
        }
    }

    std::shared_ptr<LookActionRecorder> delegate = std::make_shared<LookActionRecorder>();
    std::string m_token;
    testing_support::ScratchFolder m_folder{"look-integration"};
};

// Each starter makes its action with the recorder as delegate and calls one request method; the
// lambdas fix the option or tag that method takes.
const LookStart recommends =
    starting<BRVGetRecommendsAction>(&BRVGetRecommendsAction::requestGetRecommendsData);
const LookStart categories =
    starting<BRVGetCategoriesAction>(&BRVGetCategoriesAction::requestGetCategoriesData);
const LookStart searchUpper =
    starting<BRVSearchAction>([](BRVSearchAction& action) { action.requestSearchWithOption(true); });
const LookStart filterLower = starting<BRVFilterByCategoryAction>(
    [](BRVFilterByCategoryAction& action) { action.requestFilterByCategoryWithOption(false); });
const LookStart like = starting<BRVLikeAction>(&BRVLikeAction::requestLikeIt);
const LookStart looksLike =
    starting<BRVLooksLikeAction>([](BRVLooksLikeAction& action) { action.requestLooksLikeIt(10003); });
const LookStart detail = starting<BRVGetLookDetailAction>(&BRVGetLookDetailAction::requestGetLookDetail);
const LookStart favouritesList = starting<BRVGetFavoritesAction>(&BRVGetFavoritesAction::requestGetFavorites);
const LookStart setFavourites =
    starting<BRVSetMyFavoritesAction>(&BRVSetMyFavoritesAction::requestSetMyFavorites);
const LookStart removeFavourite =
    starting<BRVRemoveMyFavoriteAction>(&BRVRemoveMyFavoriteAction::requestRemoveMyFavorite);
const LookStart looksByID = starting<BRVGetLooksByIDAction>(&BRVGetLooksByIDAction::requestGetLooksByIDs);
const LookStart guessLooks =
    starting<BRVGetGuessLooksAction>(&BRVGetGuessLooksAction::requestGetGuessLooksByIDs);

// A visitor's token needs no member: the lists come from the demo data, e.g. category 6 with page
// size 2 gives page 1 of 3 holding looks 1 and 8.
TEST_F(LookIntegrationTest, TheLookListsOfAVisitor) {
    EXPECT_EQ(run(recommends), "success looks[1,2,3,4,5,6,7,8]");
    EXPECT_EQ(run(categories), "success categories[1,2,3,4,5,6,7,8]");
    EXPECT_EQ(run(searchUpper, {{"keyword", "红唇"}, {"pageSize", 4}, {"pageNumber", 1}}),
              "success page total=1 page=1 looks[6] up=1");
    EXPECT_EQ(run(filterLower, {{"categoryID", 6}, {"pageSize", 2}, {"pageNumber", 1}}),
              "success page total=3 page=1 looks[1,8] up=0");
    EXPECT_EQ(run(detail, {{"lookID", 4}}), "success look 4 steps=6");
    EXPECT_EQ(run(guessLooks, {{"lookID", 2}}), "success looks[8]");

    likeOnThisPhone({"2", "5", "7"});
    EXPECT_EQ(run(looksByID), "success looks[7,5,2]");
}

TEST_F(LookIntegrationTest, TheLookListsFailOnAStaleTokenOrUnknownRecords) {
    // A page size missing, or records the service does not know: alerting status tests.
    EXPECT_EQ(run(searchUpper, {{"keyword", "红唇"}, {"pageNumber", 1}}), "fail" + statusAlert);
    EXPECT_EQ(run(filterLower, {{"categoryID", 99}, {"pageSize", 2}, {"pageNumber", 1}}),
              "fail" + statusAlert);
    EXPECT_EQ(run(detail, {{"lookID", 999}}), "fail" + statusAlert);
    EXPECT_EQ(run(guessLooks, {{"lookID", 999}}), "fail" + statusAlert);

    // Once the token is unknown to the service, the list requests report a renewal, while
    // guessLooks on an unknown look fails with neither alert nor renewal.
    BRVDataInterface::setCommonParam("token", "stale");
    EXPECT_EQ(run(recommends), "fail +renew");
    EXPECT_EQ(run(categories), "fail +renew");
    EXPECT_EQ(run(looksByID), "fail +renew");
    EXPECT_EQ(run(guessLooks, {{"lookID", 999}}), "fail");
}

TEST_F(LookIntegrationTest, LikesCountAndAddToTheFavouritesOfASignedInMember) {
    // Before signIn the like is counted but not favourited; after it, looksLike also adds look 2
    // to the member and echoes the tag 10003 its starter passed.
    EXPECT_EQ(run(like, {{"lookID", 1}}), "success Likes=327 HadFavorited=0");
    int member = signIn();
    EXPECT_EQ(run(looksLike, {{"lookID", "2"}}), "success Likes=215 HadFavorited=1 LookTag=10003");
    EXPECT_EQ(favourites(member), std::vector<int>{2});

    EXPECT_EQ(run(like, {{"lookID", 999}}), "fail" + statusAlert);
    EXPECT_EQ(run(looksLike, {{"lookID", "999"}}), "fail" + statusAlert);
}

TEST_F(LookIntegrationTest, TheMemberFavouritesAreSetListedAndRemoved) {
    likeOnThisPhone({"2", "5", "7"});
    int member = signIn();
    // The liked ids go up as the string built from the local likes, and the member's favourites
    // take their order.
    EXPECT_EQ(run(setFavourites, {{"looksID", BRVStatusUtility::createLikedLookIDStr()}}), "success");
    EXPECT_EQ(favourites(member), (std::vector<int>{7, 5, 2}));
    EXPECT_EQ(run(favouritesList), "success looks[7,5,2]");
    // The removal reports no outcome at all, so its effect shows only in the server's favourites.
    EXPECT_EQ(run(removeFavourite, {{"lookID", 5}}), "");
    EXPECT_EQ(favourites(member), (std::vector<int>{7, 2}));
}

TEST_F(LookIntegrationTest, TheFavouriteCallsOfNoSignedInMemberAreRefused) {
    EXPECT_EQ(run(favouritesList), "fail" + statusAlert);
    // Setting favourites fails without an alert, unlike listing them.
    EXPECT_EQ(run(setFavourites, {{"looksID", "1"}}), "fail");

    // Signed in with another token: the refused removal leaves the favourites as they were.
    int member =
        server->state().members.registerMember("lan@example.cn", "secret1", "兰兰", "13900000000").member->id;
    // The member owns look 1, but the device token is not bound to it, so the removal must leave
    // the list unchanged.
    server->state().members.addFavourites(member, {1});
    EXPECT_EQ(run(removeFavourite, {{"lookID", 1}}), "");
    EXPECT_EQ(favourites(member), std::vector<int>{1});
}

} // namespace
