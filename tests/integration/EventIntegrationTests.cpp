/*
 * Drives the road-show, reservation, promotion and store actions through the recorder-backed
 * screen fixture against the loopback service, and checks what each call reports and what it
 * leaves on the screen. Each run call returns the delegate callbacks it recorded, "success" or
 * "fail". The test then reads the fields the recorder kept from the reply. Failures on the
 * service's side surface as one alert with the shared trouble text, read through alerts(). Member
 * calls need registerDemoMember first, and the reservation test depends on its step order, because
 * each booking and cancellation changes what the next call sees.
 */
#include "tests/integration/ScreenActionTest.h"
#include "tests/support/EventActionRecorder.h"

#include <gtest/gtest.h>

namespace {

// Most failing calls below expect exactly this one alert; the default-reservation call is the
// exception and shows none.
constexpr const char* serverTrouble = "网络连接异常，请稍后再试";
// The coordinates are text with six decimals; nearby results are expected in Chongqing, and the
// nearest store within 0.1 of latitude 29.56.
const core::Dictionary nearChongqing{{"latitude", "29.563000"}, {"longitude", "106.551600"}};

// Adds a submit helper that fills the reservation form with a fixed name, phone and preferred
// look, so that tests vary only the road show, slot and head count.
class EventIntegrationTest : public testing_support::ScreenActionTest<testing_support::EventActionRecorder> {
protected:
    // The phone number here differs from the registered 13800138000, which lets a later
    // default-reservation call show that a booking replaces the stored default with 13912345678.
    std::vector<std::string> submit(int roadshowId, const char* slot, int people) {
        return run(&BRVSubmitReservationAction::requestSubmitReservation, {{"roadshowID", roadshowId},
                                                                           {"timePeriod", slot},
                                                                           {"name", "Fang"},
                                                                           {"phoneNumber", "13912345678"},
                                                                           {"peopleCount", people},
                                                                           {"preferredLook", "清透裸妆"}});
    }
};

using Texts = std::vector<std::string>;
using Calls = std::vector<std::string>;

TEST_F(EventIntegrationTest, RoadShowsAroundTheUserAndOfACity) {
    // The flag picks the request: false asks for the road shows around the position in the
    // parameters, true for those of the given cityID.
    auto around = [](BRVRoadShowListAction& action) { action.requestRoadShowListWithCity(false); };
    auto ofCity = [](BRVRoadShowListAction& action) { action.requestRoadShowListWithCity(true); };

    // Around Chongqing the page marks the current city as having a road show, names road show 1 as
    // the central one and lists a Chongqing entry with time periods first.
    ASSERT_EQ(run<BRVRoadShowListAction>(around, nearChongqing), Calls{"success"});
    EXPECT_TRUE(screen->page->mcurrentCityHasRoadshow);
    EXPECT_EQ(screen->page->mcentralRoadshowID, 1);
    ASSERT_FALSE(screen->page->mroadshowArray.empty());
    EXPECT_EQ(screen->page->mroadshowArray.front()->mcityName, "重庆");
    EXPECT_FALSE(screen->page->mroadshowArray.front()->mtimePeriods.empty());

    // City 5 yields exactly two road shows, all in Changsha; an unknown city such as 999 fails
    // with the trouble alert.
    ASSERT_EQ(run<BRVRoadShowListAction>(ofCity, {{"cityID", 5}}), Calls{"success"});
    ASSERT_EQ(screen->page->mroadshowArray.size(), 2u);
    for (const auto& show : screen->page->mroadshowArray)
        EXPECT_EQ(show->mcityName, "长沙");

    EXPECT_EQ(run<BRVRoadShowListAction>(ofCity, {{"cityID", 999}}), Calls{"fail"});
    EXPECT_EQ(alerts(), Texts{serverTrouble});
}

TEST_F(EventIntegrationTest, AMemberChecksReservesListsAndCancels) {
    // Registering makes the held token a member's token, which every member call below relies on.
    registerDemoMember();
    auto check = &BRVCheckCanReservationAction::requestCheckCanReservation;
    auto list = &BRVReservationListAction::requestReservationList;
    auto defaults = &BRVGetDefaultReservationAction::requestGetDefaultReservation;
    auto cancel = &BRVCancleReservationAction::requestCancleReservation;

    // Slot 10:00-11:00 is open at road show 1 and full at 5, and both calls report success with
    // canReserve set to match; the slot 09:00-10:00 fails outright.
    ASSERT_EQ(run(check, {{"time", "10:00-11:00"}, {"roadshowID", 1}}), Calls{"success"});
    EXPECT_TRUE(screen->canReserve);
    ASSERT_EQ(run(check, {{"time", "10:00-11:00"}, {"roadshowID", 5}}), Calls{"success"});
    EXPECT_FALSE(screen->canReserve);
    EXPECT_EQ(run(check, {{"time", "09:00-10:00"}, {"roadshowID", 1}}), Calls{"fail"});
    EXPECT_EQ(alerts(), Texts{serverTrouble});

    // Before any booking, the defaults come from the registered account.
    ASSERT_EQ(run(defaults), Calls{"success"});
    EXPECT_EQ(screen->reply["UserName"], core::Value("芳芳"));
    EXPECT_EQ(screen->reply["PhoneNumber"], core::Value("13800138000"));

    // The first booking succeeds with a positive id, kept so it can be listed and cancelled later.
    ASSERT_EQ(submit(1, "10:00-11:00", 2), Calls{"success"});
    EXPECT_EQ(screen->status, "Success");
    int reservationId = screen->reservation->mid;
    EXPECT_GT(reservationId, 0);
    EXPECT_EQ(screen->reservation->mvenueTitle, "解放碑时代广场专柜");
    EXPECT_EQ(screen->reservation->mpreferredLook, "清透裸妆");
    EXPECT_EQ(screen->reservation->mpeopleCount, 2);

    // A second booking by the same member succeeds as a call but carries the status
    // UserAlreadyHaveReservation and id 0; road show 5 answers NoSeat, and four people fail
    // entirely.
    ASSERT_EQ(submit(1, "14:00-15:00", 1), Calls{"success"});
    EXPECT_EQ(screen->status, "UserAlreadyHaveReservation");
    EXPECT_EQ(screen->reservation->mid, 0);
    ASSERT_EQ(submit(5, "10:00-11:00", 1), Calls{"success"});
    EXPECT_EQ(screen->status, "NoSeat");
    EXPECT_EQ(submit(1, "10:00-11:00", 4), Calls{"fail"});
    EXPECT_EQ(alerts(), Texts{serverTrouble});

    // After a booking, the default phone number is the one last submitted.
    ASSERT_EQ(run(defaults), Calls{"success"});
    EXPECT_EQ(screen->reply["PhoneNumber"], core::Value("13912345678"));

    // Only the one accepted booking is listed; the refused attempts leave nothing behind.
    ASSERT_EQ(run(list), Calls{"success"});
    ASSERT_EQ(screen->reservations.size(), 1u);
    EXPECT_EQ(screen->reservations[0]->mid, reservationId);
    EXPECT_EQ(screen->reservations[0]->mstatus, "Active");

    // Each cancel call reaches the success callback, and the outcome is read from Status: Success
    // the first time, Cancelled on a repeat and NotFound for an unknown id.
    ASSERT_EQ(run(cancel, {{"reservationID", reservationId}}), Calls{"success"});
    EXPECT_EQ(screen->reply["Status"], core::Value("Success"));
    ASSERT_EQ(run(cancel, {{"reservationID", reservationId}}), Calls{"success"});
    EXPECT_EQ(screen->reply["Status"], core::Value("Cancelled"));
    ASSERT_EQ(run(cancel, {{"reservationID", 4242}}), Calls{"success"});
    EXPECT_EQ(screen->reply["Status"], core::Value("NotFound"));

    // A cancelled reservation stays in the list with the status Cancelled.
    ASSERT_EQ(run(list), Calls{"success"});
    ASSERT_EQ(screen->reservations.size(), 1u);
    EXPECT_EQ(screen->reservations[0]->mstatus, "Cancelled");
}

// With no member registered, each member call fails with the trouble alert.
TEST_F(EventIntegrationTest, MemberCallsWithoutASignedInMemberFail) {
    EXPECT_EQ(run(&BRVCheckCanReservationAction::requestCheckCanReservation,
                  {{"time", "10:00-11:00"}, {"roadshowID", 1}}),
              Calls{"fail"});
    EXPECT_EQ(alerts(), Texts{serverTrouble});
    EXPECT_EQ(submit(1, "10:00-11:00", 1), Calls{"fail"});
    EXPECT_EQ(alerts(), Texts{serverTrouble});
    EXPECT_EQ(run(&BRVReservationListAction::requestReservationList), Calls{"fail"});
    EXPECT_EQ(alerts(), Texts{serverTrouble});
    EXPECT_EQ(run(&BRVCancleReservationAction::requestCancleReservation, {{"reservationID", 1}}),
              Calls{"fail"});
    EXPECT_EQ(alerts(), Texts{serverTrouble});
    // The default data never alerts.
    EXPECT_EQ(run(&BRVGetDefaultReservationAction::requestGetDefaultReservation), Calls{"fail"});
    EXPECT_EQ(alerts(), Texts{});
}

TEST_F(EventIntegrationTest, AStaleTokenRenewsItOnlyWhereTheActionDealsWithFailures) {
    // For a token the service does not recognise, cancelling fails without asking for a renewal,
    // while the store list by city asks the shell links to renew it.
    BRVDataInterface::setCommonParam("token", "stale");
    EXPECT_EQ(run(&BRVCancleReservationAction::requestCancleReservation, {{"reservationID", 1}}),
              Calls{"fail"});
    EXPECT_EQ(links->calls, Texts{});
    EXPECT_EQ(run(&BRVStoreListByCityAction::requestStoreList,
                  {{"cityID", 4}, {"longitude", ""}, {"latitude", ""}}),
              Calls{"fail"});
    EXPECT_EQ(links->calls, Texts{"renewToken"});
}

TEST_F(EventIntegrationTest, PromotionsAllAndOfAStore) {
    // The flag picks the request: false lists every promotion, true lists those of the storeID
    // given.
    auto all = [](BRVPromotionListAction& action) { action.requestPromotionListWithStoreType(false); };
    auto ofStore = [](BRVPromotionListAction& action) { action.requestPromotionListWithStoreType(true); };

    ASSERT_EQ(run<BRVPromotionListAction>(all), Calls{"success"});
    ASSERT_FALSE(screen->promotions.empty());
    EXPECT_EQ(screen->promotions[0]->mtitle, "夏日焕彩礼");
    // Start dates come back with six fractional-second digits, checked through their .000000
    // ending.
    EXPECT_TRUE(screen->promotions[0]->mdateStart.ends_with(".000000"));

    // Store 1 has promotions 1 and 2 in that order; store 999 fails with the alert.
    ASSERT_EQ(run<BRVPromotionListAction>(ofStore, {{"storeID", 1}}), Calls{"success"});
    ASSERT_EQ(screen->promotions.size(), 2u);
    EXPECT_EQ(screen->promotions[0]->mid, 1);
    EXPECT_EQ(screen->promotions[1]->mid, 2);

    EXPECT_EQ(run<BRVPromotionListAction>(ofStore, {{"storeID", 999}}), Calls{"fail"});
    EXPECT_EQ(alerts(), Texts{serverTrouble});
}

TEST_F(EventIntegrationTest, StoresNearTheUserOfAPromotionAndOfACity) {
    // The flag picks the request: false asks for stores near the position, true for stores of the
    // promotionID added to it.
    auto near = [](BRVStoreListAction& action) { action.requestStoreListWithPromotion(false); };
    auto ofPromotion = [](BRVStoreListAction& action) { action.requestStoreListWithPromotion(true); };
    auto ofCity = &BRVStoreListByCityAction::requestStoreList;

    ASSERT_EQ(run<BRVStoreListAction>(near, nearChongqing), Calls{"success"});
    EXPECT_EQ(screen->stores->mstatus, "Success");
    ASSERT_FALSE(screen->stores->mstoreArray.empty());
    const auto& nearest = *screen->stores->mstoreArray.front();
    EXPECT_FALSE(nearest.mphoneNumber.empty());
    EXPECT_FALSE(nearest.mdistance.empty());
    EXPECT_NEAR(nearest.mlatitude, 29.56, 0.1);

    // Copying the position and adding promotionID 2 keeps the location the same; every store
    // returned must carry the promotion.
    core::Dictionary withPromotion = nearChongqing;
    withPromotion.set("promotionID", 2);
    ASSERT_EQ(run<BRVStoreListAction>(ofPromotion, withPromotion), Calls{"success"});
    ASSERT_FALSE(screen->stores->mstoreArray.empty());
    for (const auto& store : screen->stores->mstoreArray)
        EXPECT_TRUE(store->mhasPromotion);
    // Position 0,0 lies in no known city, so the call still succeeds but reports UnknownCity.
    ASSERT_EQ(run<BRVStoreListAction>(near, {{"latitude", "0.000000"}, {"longitude", "0.000000"}}),
              Calls{"success"});
    EXPECT_EQ(screen->stores->mstatus, "UnknownCity");
    // This reuses the same position with an unknown promotion, which fails instead of reporting a
    // status.
    withPromotion.set("promotionID", 999);
    EXPECT_EQ(run<BRVStoreListAction>(ofPromotion, withPromotion), Calls{"fail"});
    EXPECT_EQ(alerts(), Texts{serverTrouble});

    // The position is empty text here, so stores come back without a distance; unknown city 999
    // succeeds with UnknownCity and an empty list, unlike the road-show and promotion calls, which
    // fail on unknown ids.
    EXPECT_EQ(run(ofCity, {{"cityID", 4}, {"longitude", ""}, {"latitude", ""}}), Calls{"success"});
    EXPECT_EQ(screen->stores->mstatus, "Success");
    ASSERT_FALSE(screen->stores->mstoreArray.empty());
    EXPECT_EQ(screen->stores->mstoreArray.front()->mdistance, "");
    ASSERT_EQ(run(ofCity, {{"cityID", 999}, {"longitude", ""}, {"latitude", ""}}), Calls{"success"});
    EXPECT_EQ(screen->stores->mstatus, "UnknownCity");
    EXPECT_TRUE(screen->stores->mstoreArray.empty());
}

} // namespace
