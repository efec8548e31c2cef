#include "server/actions/BRVCancleReservationAction.h"
#include "server/actions/BRVCheckCanReservationAction.h"
#include "server/actions/BRVGetDefaultReservationAction.h"
#include "server/actions/BRVPromotionListAction.h"
#include "server/actions/BRVReservationListAction.h"
#include "server/actions/BRVRoadShowListAction.h"
#include "server/actions/BRVStoreListAction.h"
#include "server/actions/BRVStoreListByCityAction.h"
#include "server/actions/BRVSubmitReservationAction.h"
#include "tests/support/ActionFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

using testing_support::reply;

std::string joined(const std::vector<std::string>& parts, const char* separator) {
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i)
        text += (i ? separator : "") + parts[i];
    return text;
}

template <typename Model, typename Describe>
std::string described(const std::vector<std::shared_ptr<Model>>& models, Describe describe) {
    std::vector<std::string> parts;
    for (const auto& model : models)
        parts.push_back(describe(*model));
    return joined(parts, ",");
}

// The screens' side of every action: hands out the parameters the test set for each hook and writes
// down each callback with what it received.
struct EventRecorder final : BRVRoadShowListActionDelegate,
                             BRVCheckCanReservationActionDelegate,
                             BRVSubmitReservationActionDelegate,
                             BRVReservationListActionDelegate,
                             BRVGetDefaultReservationActionDelegate,
                             BRVCancleReservationActionDelegate,
                             BRVPromotionListActionDelegate,
                             BRVStoreListActionDelegate,
                             BRVStoreListByCityActionDelegate {
    core::Dictionary onRequestRoadShowListAction() override { return given["RoadShowList"]; }
    void onResponseRoadShowListSuccess(std::shared_ptr<BRVRoadshowPageData> page) override {
        auto shows = described(page->mroadshowArray, [](const BRVRoadShowData& show) {
            return std::to_string(show.mid) + "[" +
                   described(show.mtimePeriods,
                             [](const BRVTimePeriodData& slot) {
                                 return slot.mtime + (slot.mcanReservate ? "+" : "-");
                             }) +
                   "]";
        });
        record("RoadShowListSuccess:" + std::to_string(page->mcurrentCityHasRoadshow) + "/" +
               std::to_string(page->mcentralRoadshowID) + "/" + shows);
    }
    void onResponseRoadShowListFail() override { record("RoadShowListFail"); }
    void onResponseRoadShowListNoNetFail() override { record("RoadShowListNoNet"); }

    core::Dictionary onRequestCheckCanReservationAction() override { return given["CheckCanReservation"]; }
    void onResponseCheckCanReservationSuccess(bool canReserve) override {
        record("CheckCanReservationSuccess:" + std::to_string(canReserve));
    }
    void onResponseCheckCanReservationFail() override { record("CheckCanReservationFail"); }
    void onResponseCheckCanReservationNoNetFail() override { record("CheckCanReservationNoNet"); }

    core::Dictionary onRequestSubmitReservationAction() override { return given["SubmitReservation"]; }
    void onResponseSubmitReservationSuccess(std::string status,
                                            std::shared_ptr<BRVReservationData> reservation) override {
        record("SubmitReservationSuccess:" +
               joined({status, std::to_string(reservation->mid), reservation->mvenueTitle,
                       reservation->maddress, reservation->mtimeStart, reservation->mpreferredLook,
                       std::to_string(reservation->mpeopleCount), reservation->mstatus},
                      "|"));
    }
    void onResponseSubmitReservationFail() override { record("SubmitReservationFail"); }
    void onResponseSubmitReservationNoNetFail() override { record("SubmitReservationNoNet"); }

    core::Dictionary onRequestReservationListAction() override { return given["ReservationList"]; }
    void
    onResponseReservationListSuccess(std::vector<std::shared_ptr<BRVReservationData>> reservations) override {
        record("ReservationListSuccess:" + described(reservations, [](const BRVReservationData& reservation) {
                   return std::to_string(reservation.mid) + ":" + reservation.mstatus;
               }));
    }
    void onResponseReservationListFail() override { record("ReservationListFail"); }
    void onResponseReservationListNoNetFail() override { record("ReservationListNoNet"); }

    core::Dictionary onRequestGetDefaultReservationAction() override {
        return given["GetDefaultReservation"];
    }
    void onResponseGetDefaultReservationSuccess(const core::Value& reply) override {
        record("GetDefaultReservationSuccess:" + reply.toJSON());
    }
    void onResponseGetDefaultReservationFail() override { record("GetDefaultReservationFail"); }
    void onResponseGetDefaultReservationNoNetFail() override { record("GetDefaultReservationNoNet"); }

    core::Dictionary onRequestCancleReservationAction() override { return given["CancleReservation"]; }
    void onResponseCancleReservationSuccess(const core::Value& reply) override {
        record("CancleReservationSuccess:" + reply.toJSON());
    }
    void onResponseCancleReservationFail() override { record("CancleReservationFail"); }
    void onResponseCancleReservationNoNetFail() override { record("CancleReservationNoNet"); }

    core::Dictionary onRequestPromotionListAction() override { return given["PromotionList"]; }
    void onResponsePromotionListSuccess(std::vector<std::shared_ptr<BRVPromotionData>> promotions) override {
        record("PromotionListSuccess:" + described(promotions, [](const BRVPromotionData& promotion) {
                   return std::to_string(promotion.mid) + ":" + promotion.mtitle + ":" + promotion.mdateStart;
               }));
    }
    void onResponsePromotionListFail() override { record("PromotionListFail"); }
    void onResponsePromotionListNoNetFail() override { record("PromotionListNoNet"); }

    core::Dictionary onRequestStoreListAction() override { return given["StoreList"]; }
    core::Dictionary onRequestStoreListByCityAction() override { return given["StoreListByCity"]; }
    void onResponseStoreListSuccess(std::shared_ptr<BRVStorePackageData> package) override {
        record("StoreListSuccess:" + package->mstatus + "|" +
               described(package->mstoreArray, [](const BRVStoreData& store) {
                   return std::to_string(store.mid) + ":" + store.mphoneNumber + ":" + store.mdistance;
               }));
    }
    void onResponseStoreListFail() override { record("StoreListFail"); }
    void onResponseStoreListNoNetFail() override { record("StoreListNoNet"); }

    void record(std::string call) { calls.push_back(std::move(call)); }

    std::map<std::string, core::Dictionary> given;
    std::vector<std::string> calls;
};

using Start = std::function<std::shared_ptr<BRVBaseAction>(const std::shared_ptr<EventRecorder>&)>;

// Makes the action with the recorder as its delegate and sends its request.
template <typename Action>
Start starting(std::function<void(Action&)> request) {
    return [request](const std::shared_ptr<EventRecorder>& recorder) {
        auto action = std::make_shared<Action>();
        action->m_delegate = recorder;
        request(*action);
        return action;
    };
}

struct Ending {
    std::string body;
    std::string call;
};

struct EventCase {
    const char* name;
    Start start;
    // The hook the parameters come from and what it gives.
    const char* hook;
    core::Dictionary parameters;
    // What goes out: method, URL below the host, form body, time-out.
    const char* method;
    std::string url;
    std::string body;
    double timeoutSeconds;
    // The callback stem ("StoreList" for both store lists).
    std::string stem;
    Ending good;
    Ending empty;
    std::string notJSON;
    bool alertsOnNotJSON;
    bool alertsOnServerError;
    bool dealsWithFailure;
    // Further replies of the action's own (status words, bodies read as they come).
    std::vector<Ending> own;
};

constexpr const char* host = "http://api.school.test";
constexpr const char* serverTrouble = "温馨提示/网络连接异常，请稍后再试";
constexpr const char* badReply = "温馨提示/网络连接失败，请稍后再试";
constexpr const char* offline = "温馨提示/网络连接失败，请确保设备已经连网";

const char* roadShowPage = R"({"CurrentCityHasRoadshow":true,"CentralRoadshowID":"6","Roadshows":[
    {"Id":5,"TimePeriods":[{"Time":"10:00-11:00","CanReservate":false}]},
    {"Id":6,"TimePeriods":[{"Time":"14:00-15:00","CanReservate":true},{"Time":"15:00-16:00","CanReservate":1}]}]})";
const char* submitted = R"({"Status":"Success","Reservation":{"Id":12,"Venue":"V","Address":"A",
    "Time":"2024/05/01 10:00","PreferredLook":"Nude","PeopleCount":"2","Status":"Active"}})";
const char* stores = R"({"Status":"Success","Stores":[{"ID":2,"PhoneNumer":"023-1","Distance":"1.2"},
    {"ID":1,"PhoneNumber":"023-9","Distance":"3.4"}]})";

std::vector<EventCase> eventCases() {
    core::Dictionary position{{"latitude", "29.563000"}, {"longitude", "106.551600"}};
    core::Dictionary storePosition{{"longitude", "106.551600"}, {"latitude", "29.563000"}};
    core::Dictionary ofPromotion = storePosition;
    ofPromotion.set("promotionID", 2);
    auto storeCase = [&](const char* name, Start start, const char* hook, core::Dictionary parameters,
                         std::string url, double timeout) {
        return EventCase{name,
                         std::move(start),
                         hook,
                         std::move(parameters),
                         "GET",
                         std::move(url),
                         "",
                         timeout,
                         "StoreList",
                         {stores, "StoreListSuccess:Success|2:023-1:1.2,1::3.4"},
                         {R"({"Status":"NoStoreNearBy","Stores":[]})", "StoreListSuccess:NoStoreNearBy|"},
                         "StoreListFail",
                         true,
                         true,
                         true,
                         {{R"({"Status":"UnknownCity"})", "StoreListSuccess:UnknownCity|"}}};
    };
    return {
        {"road shows around the user",
         starting<BRVRoadShowListAction>([](auto& a) { a.requestRoadShowListWithCity(false); }),
         "RoadShowList",
         position,
         "GET",
         "/umbraco/api/MobileRoadshowApi/GetAll?latitude=29.563000&longitude=106.551600&token=t0k",
         "",
         15,
         "RoadShowList",
         {roadShowPage, "RoadShowListSuccess:1/6/5[10:00-11:00-],6[14:00-15:00+,15:00-16:00+]"},
         {R"({"Roadshows":[]})", "RoadShowListSuccess:0/0/"},
         "RoadShowListFail",
         true,
         true,
         true,
         {}},
        {"road shows of a city",
         starting<BRVRoadShowListAction>([](auto& a) { a.requestRoadShowListWithCity(true); }),
         "RoadShowList",
         {{"cityID", 4}},
         "GET",
         "/umbraco/api/MobileRoadshowApi/GetRoadshowByCity?cityID=4&token=t0k",
         "",
         15,
         "RoadShowList",
         {roadShowPage, "RoadShowListSuccess:1/6/5[10:00-11:00-],6[14:00-15:00+,15:00-16:00+]"},
         {R"({"Roadshows":[]})", "RoadShowListSuccess:0/0/"},
         "RoadShowListFail",
         true,
         true,
         true,
         {}},
        {"reservation check",
         starting<BRVCheckCanReservationAction>([](auto& a) { a.requestCheckCanReservation(); }),
         "CheckCanReservation",
         {{"time", "10:00-11:00"}, {"roadshowID", 1}},
         "GET",
         "/umbraco/api/MobileRoadshowApi/CheckCanReservation?time=10%3A00-11%3A00&roadshowID=1&token=t0k",
         "",
         15,
         "CheckCanReservation",
         {"true", "CheckCanReservationSuccess:1"},
         {"", "CheckCanReservationSuccess:0"},
         "CheckCanReservationSuccess:0",
         false,
         true,
         false,
         {{"false", "CheckCanReservationSuccess:0"}, {" 1", "CheckCanReservationSuccess:1"}}},
        {"reservation submit",
         starting<BRVSubmitReservationAction>([](auto& a) { a.requestSubmitReservation(); }),
         "SubmitReservation",
         {{"roadshowID", 1},
          {"timePeriod", "10:00-11:00"},
          {"name", "Fang"},
          {"phoneNumber", "13800138000"},
          {"peopleCount", 2},
          {"preferredLook", "Nude"}},
         "POST",
         "/umbraco/api/MobileRoadshowApi/SubmitReservation",
         "roadshowID=1&timePeriod=10%3A00-11%3A00&name=Fang&phoneNumber=13800138000&peopleCount=2&"
         "preferredLook=Nude&token=t0k",
         15,
         "SubmitReservation",
         {submitted, "SubmitReservationSuccess:Success|12|V|A|2024/05/01 10:00|Nude|2|"},
         {"{}", "SubmitReservationSuccess:|0|||||0|"},
         "SubmitReservationFail",
         false,
         true,
         true,
         {{R"({"Status":"NoSeat"})", "SubmitReservationSuccess:NoSeat|0|||||0|"},
          {R"({"Status":"UserAlreadyHaveReservation"})",
           "SubmitReservationSuccess:UserAlreadyHaveReservation|0|||||0|"}}},
        {"reservation list",
         starting<BRVReservationListAction>([](auto& a) { a.requestReservationList(); }),
         "ReservationList",
         {},
         "GET",
         "/umbraco/api/MobileRoadshowApi/GetAllReservations?token=t0k",
         "",
         15,
         "ReservationList",
         {R"([{"Id":3,"Status":" Cancelled "},{"Id":2,"Status":"Active"}])",
          "ReservationListSuccess:3:Cancelled,2:Active"},
         {"[]", "ReservationListSuccess:"},
         "ReservationListSuccess:",
         false,
         true,
         true,
         {{R"({"Id":3})", "ReservationListSuccess:"}}},
        {"default reservation data",
         starting<BRVGetDefaultReservationAction>([](auto& a) { a.requestGetDefaultReservation(); }),
         "GetDefaultReservation",
         {},
         "GET",
         "/umbraco/api/MobileRoadshowApi/GetDefaultReservationInfo?token=t0k",
         "",
         15,
         "GetDefaultReservation",
         {R"({"UserName":"Fang","PhoneNumber":"13800138000"})",
          R"(GetDefaultReservationSuccess:{"UserName":"Fang","PhoneNumber":"13800138000"})"},
         {"{}", "GetDefaultReservationSuccess:{}"},
         "GetDefaultReservationFail",
         false,
         false,
         false,
         {}},
        {"reservation cancel",
         starting<BRVCancleReservationAction>([](auto& a) { a.requestCancleReservation(); }),
         "CancleReservation",
         {{"reservationID", 7}},
         "POST",
         "/umbraco/api/MobileRoadshowApi/CancelReservation",
         "reservationID=7&token=t0k",
         15,
         "CancleReservation",
         {R"({"Status":"Success","Reservation":{"Venue":"V"}})",
          R"(CancleReservationSuccess:{"Status":"Success","Reservation":{"Venue":"V"}})"},
         {"{}", "CancleReservationSuccess:{}"},
         "CancleReservationFail",
         true,
         true,
         false,
         {{R"({"Status":"Finished"})", R"(CancleReservationSuccess:{"Status":"Finished"})"}}},
        {"every promotion",
         starting<BRVPromotionListAction>([](auto& a) { a.requestPromotionListWithStoreType(false); }),
         "PromotionList",
         {},
         "GET",
         "/umbraco/api/MobilePromotionApi/GetAll?token=t0k",
         "",
         15,
         "PromotionList",
         {R"([{"ID":4,"Title":"T","DateStart":1400000000},{"ID":"5","DateStart":"1.5"}])",
          "PromotionListSuccess:4:T:1400000000.000000,5::1.500000"},
         {"[]", "PromotionListSuccess:"},
         "PromotionListSuccess:",
         false,
         true,
         true,
         {}},
        {"promotions of a store",
         starting<BRVPromotionListAction>([](auto& a) { a.requestPromotionListWithStoreType(true); }),
         "PromotionList",
         {{"storeID", 3}},
         "GET",
         "/umbraco/api/MobilePromotionApi/GetAllByStore?storeID=3&token=t0k",
         "",
         15,
         "PromotionList",
         {R"([{"ID":4,"Title":"T"}])", "PromotionListSuccess:4:T:0.000000"},
         {"[]", "PromotionListSuccess:"},
         "PromotionListSuccess:",
         false,
         true,
         true,
         {}},
        storeCase("stores near the user",
                  starting<BRVStoreListAction>([](auto& a) { a.requestStoreListWithPromotion(false); }),
                  "StoreList", storePosition,
                  "/umbraco/api/MobileStoreApi/GetStores?longitude=106.551600&latitude=29.563000&token=t0k",
                  15),
        storeCase("stores of a promotion",
                  starting<BRVStoreListAction>([](auto& a) { a.requestStoreListWithPromotion(true); }),
                  "StoreList", ofPromotion,
                  "/umbraco/api/MobileStoreApi/GetStoresByPromotion?longitude=106.551600&latitude=29.563000&"
                  "promotionID=2&token=t0k",
                  15),
        storeCase("stores of a city",
                  starting<BRVStoreListByCityAction>([](auto& a) { a.requestStoreList(); }),
                  "StoreListByCity", {{"cityID", 4}, {"longitude", ""}, {"latitude", ""}},
                  "/umbraco/api/MobileStoreApi/GetStoresByCity?cityID=4&longitude=&latitude=&token=t0k", 20),
    };
}

class EventActionTest : public testing_support::ActionTest {
protected:
    // Sends the case's request against the reply and returns the callbacks it made.
    std::vector<std::string> exchange(const EventCase& row, const testing_support::FakeReply& answer) {
        ui::AlertView::removeAllVisible();
        links->calls.clear();
        auto recorder = std::make_shared<EventRecorder>();
        recorder->given[row.hook] = row.parameters;
        transport->respond("/umbraco/api/", answer);
        auto action = row.start(recorder);
        loop().runUntilIdle();
        EXPECT_EQ(action->m_request, nullptr);
        return recorder->calls;
    }

    using Calls = std::vector<std::string>;
    using Texts = std::vector<std::string>;
};

TEST_F(EventActionTest, EveryActionSendsItsRequestAndEndsEachReplyWithItsCallback) {
    holdToken("t0k");
    for (const auto& row : eventCases()) {
        SCOPED_TRACE(row.name);
        auto requestsBefore = transport->requests().size();
        EXPECT_EQ(exchange(row, reply(200, row.good.body)), Calls{row.good.call});
        EXPECT_TRUE(alerts().empty());
        ASSERT_EQ(transport->requests().size(), requestsBefore + 1);
        const auto& sent = transport->lastRequest();
        EXPECT_EQ(sent.method, row.method);
        EXPECT_EQ(sent.url, host + row.url);
        EXPECT_EQ(sent.body, row.body);
        EXPECT_EQ(sent.timeoutSeconds, row.timeoutSeconds);
        EXPECT_FALSE(sent.keepAlive);

        EXPECT_EQ(exchange(row, reply(200, row.empty.body)), Calls{row.empty.call});
        for (const auto& ending : row.own) {
            SCOPED_TRACE(ending.body);
            EXPECT_EQ(exchange(row, reply(200, ending.body)), Calls{ending.call});
        }

        EXPECT_EQ(exchange(row, reply(200, "<html>busy</html>")), Calls{row.notJSON});
        EXPECT_EQ(alerts(), row.alertsOnNotJSON ? Texts{badReply} : Texts{});

        EXPECT_EQ(exchange(row, reply(401, "")), Calls{row.stem + "Fail"});
        EXPECT_EQ(links->calls, row.dealsWithFailure ? Texts{"renewToken"} : Texts{});
        EXPECT_TRUE(alerts().empty());

        EXPECT_EQ(exchange(row, reply(500, "{}")), Calls{row.stem + "Fail"});
        EXPECT_EQ(alerts(), row.alertsOnServerError ? Texts{serverTrouble} : Texts{});

        links->hostReachable = false;
        requestsBefore = transport->requests().size();
        EXPECT_EQ(exchange(row, reply(200, row.good.body)), Calls{row.stem + "NoNet"});
        EXPECT_EQ(alerts(), Texts{offline});
        EXPECT_EQ(transport->requests().size(), requestsBefore);
        links->hostReachable = true;
    }
}

} // namespace
