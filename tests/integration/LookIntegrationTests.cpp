#include "server/data/BRVLookStore.h"
#include "tests/integration/IntegrationFixture.h"
#include "tests/support/RecordingLookDelegate.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using testing_support::LookStarter;
using testing_support::startLookAction;

const std::string statusAlert = " !网络连接异常，请稍后再试";

class LookIntegrationTest : public testing_support::IntegrationTest {
protected:
    void SetUp() override {
        IntegrationTest::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "look-integration-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        m_folder = pattern;
        BRVLookStore::shared().setFolder(m_folder);
        obtainToken();
        ASSERT_TRUE(BRVDataInterface::commonParam("token").isText());
        m_token = *BRVDataInterface::commonParam("token").text();
    }
    void TearDown() override {
        BRVLookStore::shared().setFolder({});
        std::filesystem::remove_all(m_folder);
        IntegrationTest::TearDown();
    }

    // Runs one request until its reply was handled; returns the outcome.
    std::string run(const LookStarter& starter) {
        delegate->calls.clear();
        links->calls.clear();
        ui::AlertView::removeAllVisible();
        auto action = starter(delegate);
        EXPECT_TRUE(waitUntil("the request of " + action->className() + " to end",
                              [&] { return action->m_request == nullptr; }));
        return delegate->outcome(links->calls);
    }

    // A member the service made, signed in with the device's token.
    int signIn() {
        auto registration =
            server->state().members.registerMember("mei@example.cn", "secret1", "美美", "13800000000");
        int id = registration.member.value().id;
        server->state().tokens.signIn(m_token, id);
        return id;
    }

    std::vector<int> favourites(int memberId) {
        return server->state().members.find(memberId).value().favourites;
    }

    void likeOnThisPhone(const std::vector<std::string>& lookIds) {
        loop().setWallTime(1'400'000'000);
        for (const auto& id : lookIds) {
            loop().advance(1);
            auto look = std::make_shared<BRVLookData>();
            look->mid = id;
            BRVStatusUtility::saveLookLikeData(look);
        }
    }

    std::shared_ptr<testing_support::RecordingLookDelegate> delegate =
        std::make_shared<testing_support::RecordingLookDelegate>();
    std::string m_token;
    std::filesystem::path m_folder;
};

const LookStarter recommends =
    startLookAction<BRVGetRecommendsAction>(&BRVGetRecommendsAction::requestGetRecommendsData);
const LookStarter categories =
    startLookAction<BRVGetCategoriesAction>(&BRVGetCategoriesAction::requestGetCategoriesData);
const LookStarter searchUpper =
    startLookAction<BRVSearchAction>([](BRVSearchAction& action) { action.requestSearchWithOption(true); });
const LookStarter filterLower = startLookAction<BRVFilterByCategoryAction>(
    [](BRVFilterByCategoryAction& action) { action.requestFilterByCategoryWithOption(false); });
const LookStarter like = startLookAction<BRVLikeAction>(&BRVLikeAction::requestLikeIt);
const LookStarter looksLike =
    startLookAction<BRVLooksLikeAction>([](BRVLooksLikeAction& action) { action.requestLooksLikeIt(10003); });
const LookStarter detail =
    startLookAction<BRVGetLookDetailAction>(&BRVGetLookDetailAction::requestGetLookDetail);
const LookStarter favouritesList =
    startLookAction<BRVGetFavoritesAction>(&BRVGetFavoritesAction::requestGetFavorites);
const LookStarter setFavourites =
    startLookAction<BRVSetMyFavoritesAction>(&BRVSetMyFavoritesAction::requestSetMyFavorites);
const LookStarter removeFavourite =
    startLookAction<BRVRemoveMyFavoriteAction>(&BRVRemoveMyFavoriteAction::requestRemoveMyFavorite);
const LookStarter looksByID =
    startLookAction<BRVGetLooksByIDAction>(&BRVGetLooksByIDAction::requestGetLooksByIDs);
const LookStarter guessLooks =
    startLookAction<BRVGetGuessLooksAction>(&BRVGetGuessLooksAction::requestGetGuessLooksByIDs);

TEST_F(LookIntegrationTest, TheLookListsOfAVisitor) {
    delegate->parameters = {
        {"onRequestSearchActionUP", {{"keyword", "红唇"}, {"pageSize", 4}, {"pageNumber", 1}}},
        {"onRequestFilterByCategoryActionDown", {{"categoryID", 6}, {"pageSize", 2}, {"pageNumber", 1}}},
        {"onRequestGetLookDetailDataAction", {{"lookID", 4}}},
        {"onRequestGetGuessLooksDataAction", {{"lookID", 2}}},
    };
    EXPECT_EQ(run(recommends), "success looks[1,2,3,4,5,6,7,8]");
    EXPECT_EQ(run(categories), "success categories[1,2,3,4,5,6,7,8]");
    EXPECT_EQ(run(searchUpper), "success page total=1 page=1 looks[6] up=1");
    EXPECT_EQ(run(filterLower), "success page total=3 page=1 looks[1,8] up=0");
    EXPECT_EQ(run(detail), "success look 4 steps=6");
    EXPECT_EQ(run(guessLooks), "success looks[8]");

    likeOnThisPhone({"2", "5", "7"});
    EXPECT_EQ(run(looksByID), "success looks[7,5,2]");
}

TEST_F(LookIntegrationTest, TheLookListsFailOnAStaleTokenOrUnknownRecords) {
    delegate->parameters = {
        {"onRequestSearchActionUP", {{"keyword", "红唇"}, {"pageNumber", 1}}},
        {"onRequestFilterByCategoryActionDown", {{"categoryID", 99}, {"pageSize", 2}, {"pageNumber", 1}}},
        {"onRequestGetLookDetailDataAction", {{"lookID", 999}}},
        {"onRequestGetGuessLooksDataAction", {{"lookID", 999}}},
    };
    // A page size missing, or records the service does not know: alerting status tests.
    EXPECT_EQ(run(searchUpper), "fail" + statusAlert);
    EXPECT_EQ(run(filterLower), "fail" + statusAlert);
    EXPECT_EQ(run(detail), "fail" + statusAlert);
    EXPECT_EQ(run(guessLooks), "fail" + statusAlert);

    BRVDataInterface::setCommonParam("token", "stale");
    EXPECT_EQ(run(recommends), "fail +renew");
    EXPECT_EQ(run(categories), "fail +renew");
    EXPECT_EQ(run(looksByID), "fail +renew");
    EXPECT_EQ(run(guessLooks), "fail");
}

TEST_F(LookIntegrationTest, LikesCountAndAddToTheFavouritesOfASignedInMember) {
    delegate->parameters = {
        {"onRequestLikeAction", {{"lookID", 1}}},
        {"onRequestLooksLikeAction", {{"lookID", "2"}}},
    };
    EXPECT_EQ(run(like), "success Likes=327 HadFavorited=0");
    int member = signIn();
    EXPECT_EQ(run(looksLike), "success Likes=215 HadFavorited=1 LookTag=10003");
    EXPECT_EQ(favourites(member), std::vector<int>{2});

    delegate->parameters = {
        {"onRequestLikeAction", {{"lookID", 999}}},
        {"onRequestLooksLikeAction", {{"lookID", "999"}}},
    };
    EXPECT_EQ(run(like), "fail" + statusAlert);
    EXPECT_EQ(run(looksLike), "fail" + statusAlert);
}

TEST_F(LookIntegrationTest, TheMemberFavouritesAreSetListedAndRemoved) {
    likeOnThisPhone({"2", "5", "7"});
    delegate->parameters = {
        {"onRequestSetMyFavoritesAction", {{"looksID", BRVStatusUtility::createLikedLookIDStr()}}},
        {"onRequestRemoveMyFavoriteAction", {{"lookID", 5}}},
    };
    int member = signIn();
    EXPECT_EQ(run(setFavourites), "success");
    EXPECT_EQ(favourites(member), (std::vector<int>{7, 5, 2}));
    EXPECT_EQ(run(favouritesList), "success looks[7,5,2]");
    EXPECT_EQ(run(removeFavourite), "");
    EXPECT_EQ(favourites(member), (std::vector<int>{7, 2}));
}

TEST_F(LookIntegrationTest, TheFavouriteCallsOfNoSignedInMemberAreRefused) {
    delegate->parameters = {
        {"onRequestSetMyFavoritesAction", {{"looksID", "1"}}},
        {"onRequestRemoveMyFavoriteAction", {{"lookID", 1}}},
    };
    EXPECT_EQ(run(favouritesList), "fail" + statusAlert);
    EXPECT_EQ(run(setFavourites), "fail");

    // Signed in with another token: the refused removal leaves the favourites as they were.
    int member =
        server->state().members.registerMember("lan@example.cn", "secret1", "兰兰", "13900000000").member->id;
    server->state().members.addFavourites(member, {1});
    EXPECT_EQ(run(removeFavourite), "");
    EXPECT_EQ(favourites(member), std::vector<int>{1});
}

} // namespace
