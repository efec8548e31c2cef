/*
 * Integration tests for the product actions, built on ScreenActionTest with a
 * ProductActionRecorder. run() starts one action method with parameters and returns the calls it
 * reports. The decoded results land on `screen`, and alerts() lists the alert messages shown.
 * signInMember() signs a member in by registering directly in the server's state and binding the
 * held token to the new member's id, without going through a login action.
 */
#include "tests/integration/ScreenActionTest.h"
#include "tests/support/ProductActionRecorder.h"

#include <gtest/gtest.h>

namespace {

using Success = std::vector<std::string>;

class ProductIntegrationTest
    : public testing_support::ScreenActionTest<testing_support::ProductActionRecorder> {
protected:
    // Signs a new member in with the held token, as a login would; returns the member's id.
    int signInMember() {
        // Changes the server state directly; no request is made.
        auto& state = server->state();
        auto registration = state.members.registerMember("mei@school.cn", "secret8", "小美", "13800000000");
        EXPECT_EQ(registration.status, "Success");
        int memberId = registration.member->id;
        // Dereferences the token text, so the held token must already be set when this runs.
        state.tokens.signIn(*BRVDataInterface::commonParam("token").text(), memberId);
        return memberId;
    }
};

TEST_F(ProductIntegrationTest, AKnownBarCodeFindsItsProductAndAnUnknownOneIs404WithoutAlert) {
    ASSERT_EQ(run(&BRVScanProductAction::requestScanProduct, {{"barCode", "6901234501018"}}),
              Success{"success"});
    // The bar code resolves to product 101, whose buy link carries that id in its query.
    EXPECT_EQ(screen->product->mid, 101);
    EXPECT_EQ(screen->product->mtitle, "水润保湿妆前乳");
    EXPECT_EQ(screen->product->mbuyLink, "http://127.0.0.1:8080/mobile.ashx?product=101");
    // The scan answer has a rate count of 0, while the detail request for the same product gives
    // 4.6.
    EXPECT_EQ(screen->product->mrateInfoData->mrateCount, 0);

    // An unknown code reports "404" on its own and raises no alert.
    EXPECT_EQ(run(&BRVScanProductAction::requestScanProduct, {{"barCode", "6900000000000"}}),
              std::vector<std::string>{"404"});
    EXPECT_TRUE(alerts().empty());
}

TEST_F(ProductIntegrationTest, AProductsDetailCommentsAndRelatedRecordsArrive) {
    ASSERT_EQ(run(&BRVGetProductDetailAction::requestGetProductDetail, {{"productID", "101"}}),
              Success{"success"});
    EXPECT_EQ(screen->product->mid, 101);
    EXPECT_FLOAT_EQ(screen->product->mrateInfoData->mrateCount, 4.6f);

    // Three comments at two per page leave exactly one comment on page 2, the one with id 1012.
    ASSERT_EQ(run(&BRVGetCommentsAction::requestGetComments,
                  {{"productID", 101}, {"pageNumber", 2}, {"pageSize", 2}}),
              Success{"success"});
    EXPECT_EQ(screen->comments->mtotalCount, 3);
    EXPECT_EQ(screen->comments->mcurrentPage, 2);
    ASSERT_EQ(screen->comments->mcommentsArray.size(), 1u);
    EXPECT_EQ(screen->comments->mcommentsArray[0]->mid, 1012);

    ASSERT_EQ(run(&BRVGetRelatedLooksAction::requestGetRelatedLooks, {{"productID", 101}}),
              Success{"success"});
    EXPECT_EQ(screen->looks.size(), 4u);

    ASSERT_EQ(run(&BRVGetRelatedProductsAction::requestGetRelatedProducts, {{"productID", 101}}),
              Success{"success"});
    ASSERT_EQ(screen->products.size(), 3u);
    EXPECT_EQ(screen->products[0]->mid, 102);
    // A related product comes back with an empty buy link.
    EXPECT_TRUE(screen->products[0]->mbuyLink.empty());
    EXPECT_TRUE(alerts().empty());
}

TEST_F(ProductIntegrationTest, AnUnknownProductFailsEveryLookUp) {
    // One dictionary serves all four look-ups; each action reads the keys it needs.
    const core::Dictionary unknown{{"productID", 999}, {"pageNumber", 1}, {"pageSize", 10}};
    EXPECT_EQ(run(&BRVGetProductDetailAction::requestGetProductDetail, unknown), Success{"fail"});
    EXPECT_EQ(run(&BRVGetCommentsAction::requestGetComments, unknown), Success{"fail"});
    EXPECT_EQ(run(&BRVGetRelatedLooksAction::requestGetRelatedLooks, unknown), Success{"fail"});
    EXPECT_EQ(run(&BRVGetRelatedProductsAction::requestGetRelatedProducts, unknown), Success{"fail"});
    // One alert at a time: the first status alert stands, the others are dropped.
    EXPECT_EQ(alerts(), std::vector<std::string>{"网络连接异常，请稍后再试"});
}

TEST_F(ProductIntegrationTest, ARatingNeedsASignedInMemberAndAnswersTheNewAverage) {
    const core::Dictionary rating{{"productID", 101}, {"rate", 35}};
    // Without a signed-in member the rating fails and shows no alert.
    EXPECT_EQ(run(&BRVRateAction::requestRate, rating), Success{"fail"});
    EXPECT_TRUE(alerts().empty());

    int memberId = signInMember();
    ASSERT_EQ(run(&BRVRateAction::requestRate, rating), Success{"success"});
    // The server keeps rate 35 for this member and product. The answer still shows an average of
    // 4.6, with mrate at 0.
    EXPECT_EQ(server->state().activity.ratingOf(101, memberId), 35);
    EXPECT_FLOAT_EQ(screen->rating->mrateCount, 4.6f);
    EXPECT_EQ(screen->rating->mrate, 0);
}

} // namespace
