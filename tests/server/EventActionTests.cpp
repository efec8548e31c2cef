/*
 * Drives each road show, reservation, promotion and store action through a table of reply
 * scenarios. Each row names how to start the action, its parameters, and the exact request line it
 * must send. It then gives the Ending expected for a good reply, for other valid replies, and for
 * a body that is not JSON, a refused request, a server error and no network. An Ending lists the
 * calls recorded plus any links followed and alerts shown. Each row goes to checkEveryScenario,
 * and the token pair closes every expected request.
 */
#include "tests/support/EventActionRecorder.h"
#include "tests/support/ReplyScenarios.h"

#include <gtest/gtest.h>

namespace {

using namespace testing_support;

using EventActionTest = ReplyScenarioTest<EventActionRecorder>;

// The string "6" is read as the numeric central ID. A CanReservate of 1 counts as reservable, the
// same as true.
const char* roadShowPage = R"({"CurrentCityHasRoadshow":true,"CentralRoadshowID":"6","Roadshows":[
    {"Id":5,"TimePeriods":[{"Time":"10:00-11:00","CanReservate":false}]},
    {"Id":6,"TimePeriods":[{"Time":"14:00-15:00","CanReservate":true},{"Time":"15:00-16:00","CanReservate":1}]}]})";
// In the summary the people count comes from the string "2". In the "{}" row, missing fields give
// 0 for numbers and empty text for the rest.
const char* submitted = R"({"Status":"Success","Reservation":{"Id":12,"Venue":"V","Address":"A",
    "Time":"2024/05/01 10:00","PreferredLook":"Nude","PeopleCount":"2","Status":"Active"}})";
// Stores stay in reply order, not sorted by ID. The phone is read from the key spelled
// "PhoneNumer", so the second store, which spells it differently, has an empty phone in "1::3.4".
const char* stores = R"({"Status":"Success","Stores":[{"ID":2,"PhoneNumer":"023-1","Distance":"1.2"},
    {"ID":1,"PhoneNumber":"023-9","Distance":"3.4"}]})";

// Wraps a body in an HTTP 200 reply that must end in exactly one recorded call.
Exchange answered(const char* body, std::string call) {
    return {reply(200, body), {.calls = {std::move(call)}}};
}

TEST_F(EventActionTest, EveryActionSendsItsRequestAndEndsEachReplyWithItsCallback) {
    // In these shared endings, a refused request may also follow the renewToken link. A server
    // error or an unreadable body shows an alert, and losing the network calls noNet instead of
    // fail.
    const Ending failed{.calls = {"fail"}};
    const Ending renewed{.calls = {"fail"}, .links = {"renewToken"}};
    const Ending badStatus{.calls = {"fail"}, .alerts = {serverTroubleAlert}};
    const Ending badReply{.calls = {"fail"}, .alerts = {badReplyAlert}};
    const Ending offline{.calls = {"noNet"}, .alerts = {offlineAlert}};
    // Query keys go out in dictionary insertion order, not sorted. The road show request expects
    // latitude first and the store lists expect longitude first, with equal values.
    const core::Dictionary position{{"latitude", "29.563000"}, {"longitude", "106.551600"}};
    const core::Dictionary storePosition{{"longitude", "106.551600"}, {"latitude", "29.563000"}};
    core::Dictionary ofPromotion = storePosition;
    // Added after the position, promotionID follows longitude and latitude in the query, just
    // before the token.
    ofPromotion.set("promotionID", 2);
    // Summary format: "1" for the has-road-show flag, "6" for the central ID, then each show's
    // periods marked '-' when not reservable and '+' when reservable. An empty page gives "0/0/".
    const std::string roadShows = "success 1/6/5[10:00-11:00-],6[14:00-15:00+,15:00-16:00+]";
    const std::string roadshowApi = "/umbraco/api/MobileRoadshowApi/";
    const std::string storeApi = "GET /umbraco/api/MobileStoreApi/";
    // Store replies summarise as the reply's Status, a bar, then ID:phone:distance per store.
    // NoStoreNearBy and UnknownCity still reach success, with an empty list.
    const Exchange someStores = answered(stores, "success Success|2:023-1:1.2,1::3.4");
    const Exchange noStores = answered(R"({"Status":"NoStoreNearBy","Stores":[]})", "success NoStoreNearBy|");
    const Exchange unknownCity = answered(R"({"Status":"UnknownCity"})", "success UnknownCity|");
    // The reservation check takes an empty body, false or non-JSON text as 0, and " 1" as 1. The
    // reservation list trims statuses and treats a non-array reply as empty. Promotions accept
    // string IDs and string dates, print dates with six decimals, and use 0 for a missing date.
    // Default reservation data fails quietly on every error except offline. The city store list
    // waits 20 seconds and still sends the empty coordinates. Colons in times are escaped as %3A.
    const Scenario scenarios[] = {
        {.name = "road shows around the user",
         .start = starting<BRVRoadShowListAction>([](auto& a) { a.requestRoadShowListWithCity(false); }),
         .parameters = position,
         .request = "GET " + roadshowApi + "GetAll?latitude=29.563000&longitude=106.551600&token=t0k",
         .good = answered(roadShowPage, roadShows),
         .others = {answered(R"({"Roadshows":[]})", "success 0/0/")},
         .notJSON = badReply,
         .refused = renewed,
         .serverError = badStatus,
         .offline = offline},
        {.name = "road shows of a city",
         .start = starting<BRVRoadShowListAction>([](auto& a) { a.requestRoadShowListWithCity(true); }),
         .parameters = {{"cityID", 4}},
         .request = "GET " + roadshowApi + "GetRoadshowByCity?cityID=4&token=t0k",
         .good = answered(roadShowPage, roadShows),
         .others = {answered(R"({"Roadshows":[]})", "success 0/0/")},
         .notJSON = badReply,
         .refused = renewed,
         .serverError = badStatus,
         .offline = offline},
        {.name = "reservation check",
         .start = starting<BRVCheckCanReservationAction>(
             &BRVCheckCanReservationAction::requestCheckCanReservation),
         .parameters = {{"time", "10:00-11:00"}, {"roadshowID", 1}},
         .request = "GET " + roadshowApi + "CheckCanReservation?time=10%3A00-11%3A00&roadshowID=1&token=t0k",
         .good = answered("true", "success 1"),
         .others = {answered("", "success 0"), answered("false", "success 0"), answered(" 1", "success 1")},
         .notJSON = {.calls = {"success 0"}},
         .refused = failed,
         .serverError = badStatus,
         .offline = offline},
        {.name = "reservation submit",
         .start = starting<BRVSubmitReservationAction>(&BRVSubmitReservationAction::requestSubmitReservation),
         .parameters = {{"roadshowID", 1},
                        {"timePeriod", "10:00-11:00"},
                        {"name", "Fang"},
                        {"phoneNumber", "13800138000"},
                        {"peopleCount", 2},
                        {"preferredLook", "Nude"}},
         .request =
             "POST " + roadshowApi +
             "SubmitReservation roadshowID=1&timePeriod=10%3A00-11%3A00&name=Fang&phoneNumber=13800138000&"
             "peopleCount=2&preferredLook=Nude&token=t0k",
         .good = answered(submitted, "success Success|12|V|A|2024/05/01 10:00|Nude|2|"),
         .others = {answered("{}", "success |0|||||0|"),
                    answered(R"({"Status":"NoSeat"})", "success NoSeat|0|||||0|"),
                    answered(R"({"Status":"UserAlreadyHaveReservation"})",
                             "success UserAlreadyHaveReservation|0|||||0|")},
         .notJSON = failed,
         .refused = renewed,
         .serverError = badStatus,
         .offline = offline},
        {.name = "reservation list",
         .start = starting<BRVReservationListAction>(&BRVReservationListAction::requestReservationList),
         .request = "GET " + roadshowApi + "GetAllReservations?token=t0k",
         .good = answered(R"([{"Id":3,"Status":" Cancelled "},{"Id":2,"Status":"Active"}])",
                          "success 3:Cancelled,2:Active"),
         .others = {answered("[]", "success "), answered(R"({"Id":3})", "success ")},
         .notJSON = {.calls = {"success "}},
         .refused = renewed,
         .serverError = badStatus,
         .offline = offline},
        {.name = "default reservation data",
         .start = starting<BRVGetDefaultReservationAction>(
             &BRVGetDefaultReservationAction::requestGetDefaultReservation),
         .request = "GET " + roadshowApi + "GetDefaultReservationInfo?token=t0k",
         .good = answered(R"({"UserName":"Fang","PhoneNumber":"13800138000"})",
                          R"(success {"UserName":"Fang","PhoneNumber":"13800138000"})"),
         .others = {answered("{}", "success {}")},
         .notJSON = failed,
         .refused = failed,
         .serverError = failed,
         .offline = offline},
        {.name = "reservation cancel",
         .start = starting<BRVCancleReservationAction>(&BRVCancleReservationAction::requestCancleReservation),
         .parameters = {{"reservationID", 7}},
         .request = "POST " + roadshowApi + "CancelReservation reservationID=7&token=t0k",
         .good = answered(R"({"Status":"Success","Reservation":{"Venue":"V"}})",
                          R"(success {"Status":"Success","Reservation":{"Venue":"V"}})"),
         .others = {answered("{}", "success {}"),
                    answered(R"({"Status":"Finished"})", R"(success {"Status":"Finished"})")},
         .notJSON = badReply,
         .refused = failed,
         .serverError = badStatus,
         .offline = offline},
        {.name = "every promotion",
         .start =
             starting<BRVPromotionListAction>([](auto& a) { a.requestPromotionListWithStoreType(false); }),
         .request = "GET /umbraco/api/MobilePromotionApi/GetAll?token=t0k",
         .good = answered(R"([{"ID":4,"Title":"T","DateStart":1400000000},{"ID":"5","DateStart":"1.5"}])",
                          "success 4:T:1400000000.000000,5::1.500000"),
         .others = {answered("[]", "success ")},
         .notJSON = {.calls = {"success "}},
         .refused = renewed,
         .serverError = badStatus,
         .offline = offline},
        {.name = "promotions of a store",
         .start =
             starting<BRVPromotionListAction>([](auto& a) { a.requestPromotionListWithStoreType(true); }),
         .parameters = {{"storeID", 3}},
         .request = "GET /umbraco/api/MobilePromotionApi/GetAllByStore?storeID=3&token=t0k",
         .good = answered(R"([{"ID":4,"Title":"T"}])", "success 4:T:0.000000"),
         .others = {answered("[]", "success ")},
         .notJSON = {.calls = {"success "}},
         .refused = renewed,
         .serverError = badStatus,
         .offline = offline},
        {.name = "stores near the user",
         .start = starting<BRVStoreListAction>([](auto& a) { a.requestStoreListWithPromotion(false); }),
         .parameters = storePosition,
         .request = storeApi + "GetStores?longitude=106.551600&latitude=29.563000&token=t0k",
         .good = someStores,
         .others = {noStores, unknownCity},
         .notJSON = badReply,
         .refused = renewed,
         .serverError = badStatus,
         .offline = offline},
        {.name = "stores of a promotion",
         .start = starting<BRVStoreListAction>([](auto& a) { a.requestStoreListWithPromotion(true); }),
         .parameters = ofPromotion,
         .request = storeApi +
                    "GetStoresByPromotion?longitude=106.551600&latitude=29.563000&promotionID=2&token=t0k",
         .good = someStores,
         .others = {noStores, unknownCity},
         .notJSON = badReply,
         .refused = renewed,
         .serverError = badStatus,
         .offline = offline},
        {.name = "stores of a city",
         .start = starting<BRVStoreListByCityAction>(&BRVStoreListByCityAction::requestStoreList),
         .parameters = {{"cityID", 4}, {"longitude", ""}, {"latitude", ""}},
         .request = storeApi + "GetStoresByCity?cityID=4&longitude=&latitude=&token=t0k",
         .timeoutSeconds = 20,
         .good = someStores,
         .others = {noStores, unknownCity},
         .notJSON = badReply,
         .refused = renewed,
         .serverError = badStatus,
         .offline = offline},
    };
    for (const auto& row : scenarios)
        checkEveryScenario(row);
}

} // namespace
