#include "tests/integration/IntegrationFixture.h"
#include "tests/support/EventActionRecorder.h"

#include <gtest/gtest.h>
#include <map>

namespace {

constexpr const char* serverTrouble = "温馨提示/网络连接异常，请稍后再试";
const core::Dictionary nearChongqing{{"latitude", "29.563000"}, {"longitude", "106.551600"}};

class EventIntegrationTest : public testing_support::IntegrationTest {
protected:
    void SetUp() override {
        IntegrationTest::SetUp();
        obtainToken();
        ASSERT_TRUE(BRVDataInterface::commonParam("token").isText());
    }

    // Makes the action, sends its request with the given parameters and waits for the callback.
    template <typename Action>
    std::string run(core::Dictionary parameters, void (Action::*request)()) {
        return run<Action>(std::move(parameters), [request](Action& action) { (action.*request)(); });
    }
    template <typename Action>
    std::string run(core::Dictionary parameters, const std::function<void(Action&)>& request) {
        delegate->parameters = std::move(parameters);
        auto before = delegate->calls.size();
        auto action = std::make_shared<Action>();
        action->m_delegate = delegate;
        request(*action);
        if (!waitUntil("a callback of " + action->className(),
                       [&] { return delegate->calls.size() > before; }))
            return "no callback within " + std::to_string(replySeconds) + " s";
        const auto& call = delegate->calls.back();
        return call.substr(0, call.find(' '));
    }

    std::vector<std::string> alerts() const {
        std::vector<std::string> texts;
        for (const auto& alert : ui::AlertView::visibleAlerts())
            texts.push_back(alert->title() + "/" + alert->message());
        ui::AlertView::removeAllVisible();
        return texts;
    }

    std::string submit(int roadshowId, const char* slot, int people) {
        return run<BRVSubmitReservationAction>({{"roadshowID", roadshowId},
                                                {"timePeriod", slot},
                                                {"name", "Fang"},
                                                {"phoneNumber", "13912345678"},
                                                {"peopleCount", people},
                                                {"preferredLook", "清透裸妆"}},
                                               &BRVSubmitReservationAction::requestSubmitReservation);
    }

    std::shared_ptr<testing_support::EventActionRecorder> delegate =
        std::make_shared<testing_support::EventActionRecorder>();
};

using Texts = std::vector<std::string>;

TEST_F(EventIntegrationTest, RoadShowsAroundTheUserAndOfACity) {
    auto around = [](BRVRoadShowListAction& action) { action.requestRoadShowListWithCity(false); };
    auto ofCity = [](BRVRoadShowListAction& action) { action.requestRoadShowListWithCity(true); };

    ASSERT_EQ(run<BRVRoadShowListAction>(nearChongqing, around), "success");
    EXPECT_TRUE(delegate->page->mcurrentCityHasRoadshow);
    EXPECT_EQ(delegate->page->mcentralRoadshowID, 1);
    ASSERT_FALSE(delegate->page->mroadshowArray.empty());
    EXPECT_EQ(delegate->page->mroadshowArray.front()->mcityName, "重庆");
    EXPECT_FALSE(delegate->page->mroadshowArray.front()->mtimePeriods.empty());

    ASSERT_EQ(run<BRVRoadShowListAction>({{"cityID", 5}}, ofCity), "success");
    ASSERT_EQ(delegate->page->mroadshowArray.size(), 2u);
    for (const auto& show : delegate->page->mroadshowArray)
        EXPECT_EQ(show->mcityName, "长沙");

    EXPECT_EQ(run<BRVRoadShowListAction>({{"cityID", 999}}, ofCity), "fail");
    EXPECT_EQ(alerts(), Texts{serverTrouble});
}

TEST_F(EventIntegrationTest, AMemberChecksReservesListsAndCancels) {
    registerDemoMember();
    auto check = &BRVCheckCanReservationAction::requestCheckCanReservation;
    auto list = &BRVReservationListAction::requestReservationList;
    auto defaults = &BRVGetDefaultReservationAction::requestGetDefaultReservation;
    auto cancel = &BRVCancleReservationAction::requestCancleReservation;

    ASSERT_EQ(run<BRVCheckCanReservationAction>({{"time", "10:00-11:00"}, {"roadshowID", 1}}, check),
              "success");
    EXPECT_TRUE(delegate->canReserve);
    ASSERT_EQ(run<BRVCheckCanReservationAction>({{"time", "10:00-11:00"}, {"roadshowID", 5}}, check),
              "success");
    EXPECT_FALSE(delegate->canReserve);
    EXPECT_EQ(run<BRVCheckCanReservationAction>({{"time", "09:00-10:00"}, {"roadshowID", 1}}, check), "fail");
    EXPECT_EQ(alerts(), Texts{serverTrouble});

    ASSERT_EQ(run<BRVGetDefaultReservationAction>({}, defaults), "success");
    EXPECT_EQ(delegate->reply["UserName"], core::Value("芳芳"));
    EXPECT_EQ(delegate->reply["PhoneNumber"], core::Value("13800138000"));

    ASSERT_EQ(submit(1, "10:00-11:00", 2), "success");
    EXPECT_EQ(delegate->status, "Success");
    int reservationId = delegate->reservation->mid;
    EXPECT_GT(reservationId, 0);
    EXPECT_EQ(delegate->reservation->mvenueTitle, "解放碑时代广场专柜");
    EXPECT_EQ(delegate->reservation->mpreferredLook, "清透裸妆");
    EXPECT_EQ(delegate->reservation->mpeopleCount, 2);

    ASSERT_EQ(submit(1, "14:00-15:00", 1), "success");
    EXPECT_EQ(delegate->status, "UserAlreadyHaveReservation");
    EXPECT_EQ(delegate->reservation->mid, 0);
    ASSERT_EQ(submit(5, "10:00-11:00", 1), "success");
    EXPECT_EQ(delegate->status, "NoSeat");
    EXPECT_EQ(submit(1, "10:00-11:00", 4), "fail");
    EXPECT_EQ(alerts(), Texts{serverTrouble});

    ASSERT_EQ(run<BRVGetDefaultReservationAction>({}, defaults), "success");
    EXPECT_EQ(delegate->reply["PhoneNumber"], core::Value("13912345678"));

    ASSERT_EQ(run<BRVReservationListAction>({}, list), "success");
    ASSERT_EQ(delegate->reservations.size(), 1u);
    EXPECT_EQ(delegate->reservations[0]->mid, reservationId);
    EXPECT_EQ(delegate->reservations[0]->mstatus, "Active");

    ASSERT_EQ(run<BRVCancleReservationAction>({{"reservationID", reservationId}}, cancel), "success");
    EXPECT_EQ(delegate->reply["Status"], core::Value("Success"));
    ASSERT_EQ(run<BRVCancleReservationAction>({{"reservationID", reservationId}}, cancel), "success");
    EXPECT_EQ(delegate->reply["Status"], core::Value("Cancelled"));
    ASSERT_EQ(run<BRVCancleReservationAction>({{"reservationID", 4242}}, cancel), "success");
    EXPECT_EQ(delegate->reply["Status"], core::Value("NotFound"));

    ASSERT_EQ(run<BRVReservationListAction>({}, list), "success");
    ASSERT_EQ(delegate->reservations.size(), 1u);
    EXPECT_EQ(delegate->reservations[0]->mstatus, "Cancelled");
}

TEST_F(EventIntegrationTest, MemberCallsWithoutASignedInMemberFail) {
    EXPECT_EQ(run<BRVCheckCanReservationAction>({{"time", "10:00-11:00"}, {"roadshowID", 1}},
                                                &BRVCheckCanReservationAction::requestCheckCanReservation),
              "fail");
    EXPECT_EQ(alerts(), Texts{serverTrouble});
    EXPECT_EQ(submit(1, "10:00-11:00", 1), "fail");
    EXPECT_EQ(alerts(), Texts{serverTrouble});
    EXPECT_EQ(run<BRVReservationListAction>({}, &BRVReservationListAction::requestReservationList), "fail");
    EXPECT_EQ(alerts(), Texts{serverTrouble});
    EXPECT_EQ(run<BRVCancleReservationAction>({{"reservationID", 1}},
                                              &BRVCancleReservationAction::requestCancleReservation),
              "fail");
    EXPECT_EQ(alerts(), Texts{serverTrouble});
    // The default data never alerts.
    EXPECT_EQ(run<BRVGetDefaultReservationAction>(
                  {}, &BRVGetDefaultReservationAction::requestGetDefaultReservation),
              "fail");
    EXPECT_EQ(alerts(), Texts{});
}

TEST_F(EventIntegrationTest, AStaleTokenRenewsItOnlyWhereTheActionDealsWithFailures) {
    BRVDataInterface::setCommonParam("token", "stale");
    EXPECT_EQ(run<BRVCancleReservationAction>({{"reservationID", 1}},
                                              &BRVCancleReservationAction::requestCancleReservation),
              "fail");
    EXPECT_EQ(links->calls, Texts{});
    EXPECT_EQ(run<BRVStoreListByCityAction>({{"cityID", 4}, {"longitude", ""}, {"latitude", ""}},
                                            &BRVStoreListByCityAction::requestStoreList),
              "fail");
    EXPECT_EQ(links->calls, Texts{"renewToken"});
}

TEST_F(EventIntegrationTest, PromotionsAllAndOfAStore) {
    auto all = [](BRVPromotionListAction& action) { action.requestPromotionListWithStoreType(false); };
    auto ofStore = [](BRVPromotionListAction& action) { action.requestPromotionListWithStoreType(true); };

    ASSERT_EQ(run<BRVPromotionListAction>({}, all), "success");
    ASSERT_FALSE(delegate->promotions.empty());
    EXPECT_EQ(delegate->promotions[0]->mtitle, "夏日焕彩礼");
    EXPECT_TRUE(delegate->promotions[0]->mdateStart.ends_with(".000000"));

    ASSERT_EQ(run<BRVPromotionListAction>({{"storeID", 1}}, ofStore), "success");
    ASSERT_EQ(delegate->promotions.size(), 2u);
    EXPECT_EQ(delegate->promotions[0]->mid, 1);
    EXPECT_EQ(delegate->promotions[1]->mid, 2);

    EXPECT_EQ(run<BRVPromotionListAction>({{"storeID", 999}}, ofStore), "fail");
    EXPECT_EQ(alerts(), Texts{serverTrouble});
}

TEST_F(EventIntegrationTest, StoresNearTheUserOfAPromotionAndOfACity) {
    auto near = [](BRVStoreListAction& action) { action.requestStoreListWithPromotion(false); };
    auto ofPromotion = [](BRVStoreListAction& action) { action.requestStoreListWithPromotion(true); };
    auto ofCity = &BRVStoreListByCityAction::requestStoreList;

    ASSERT_EQ(run<BRVStoreListAction>(nearChongqing, near), "success");
    EXPECT_EQ(delegate->stores->mstatus, "Success");
    ASSERT_FALSE(delegate->stores->mstoreArray.empty());
    const auto& nearest = *delegate->stores->mstoreArray.front();
    EXPECT_FALSE(nearest.mphoneNumber.empty());
    EXPECT_FALSE(nearest.mdistance.empty());
    EXPECT_NEAR(nearest.mlatitude, 29.56, 0.1);

    core::Dictionary withPromotion = nearChongqing;
    withPromotion.set("promotionID", 2);
    ASSERT_EQ(run<BRVStoreListAction>(withPromotion, ofPromotion), "success");
    ASSERT_FALSE(delegate->stores->mstoreArray.empty());
    for (const auto& store : delegate->stores->mstoreArray)
        EXPECT_TRUE(store->mhasPromotion);
    ASSERT_EQ(run<BRVStoreListAction>({{"latitude", "0.000000"}, {"longitude", "0.000000"}}, near),
              "success");
    EXPECT_EQ(delegate->stores->mstatus, "UnknownCity");
    withPromotion.set("promotionID", 999);
    EXPECT_EQ(run<BRVStoreListAction>(withPromotion, ofPromotion), "fail");
    EXPECT_EQ(alerts(), Texts{serverTrouble});

    EXPECT_EQ(run<BRVStoreListByCityAction>({{"cityID", 4}, {"longitude", ""}, {"latitude", ""}}, ofCity),
              "success");
    EXPECT_EQ(delegate->stores->mstatus, "Success");
    ASSERT_FALSE(delegate->stores->mstoreArray.empty());
    EXPECT_EQ(delegate->stores->mstoreArray.front()->mdistance, "");
    ASSERT_EQ(run<BRVStoreListByCityAction>({{"cityID", 999}, {"longitude", ""}, {"latitude", ""}}, ofCity),
              "success");
    EXPECT_EQ(delegate->stores->mstatus, "UnknownCity");
    EXPECT_TRUE(delegate->stores->mstoreArray.empty());
}

} // namespace
