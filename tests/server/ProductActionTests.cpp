/*
 * Runs each product request through the shared reply-scenario fixture with a recorder that writes
 * callbacks as text, checking the request sent and the callbacks, link calls and alerts for a good
 * reply, other replies, a non-JSON body, a refused token and a server error. The scan and rate
 * starters are shared with two later tests, one on a 404 for an unknown bar code and one on how
 * the rating body is read.
 */
#include "tests/support/ProductActionRecorder.h"
#include "tests/support/ReplyScenarios.h"

#include <gtest/gtest.h>

namespace {

using namespace testing_support;

using ProductActionTest = ReplyScenarioTest<ProductActionRecorder>;

// Every expected request URL begins with this path.
constexpr const char* api = "/umbraco/api/MobileProductApi/";
// Shared by the scenario table and the later single tests.
const auto scan = starting<BRVScanProductAction>(&BRVScanProductAction::requestScanProduct);
const auto rate = starting<BRVRateAction>(&BRVRateAction::requestRate);
// Same parameters for both related-item requests.
const core::Dictionary ofProduct{{"productID", 101}};

// Good body for scan and detail, and first element of the related-products reply.
constexpr const char* productReply =
    R"({"Id":101,"Title":"妆前乳","ImageUrl":"~/p.png","Description":"水润",)"
    R"("BuyLink":"http://shop/101","UserRate":4,"Rate":4.6})";

TEST_F(ProductActionTest, EveryProductActionSendsItsRequestAndAnswersEveryKindOfReply) {
    const std::string url = api;
    // An ending lists the expected callbacks, link calls and alerts; a refused token adds a
    // renewToken link call after fail.
    const Ending failed{.calls = {"fail"}};
    const Ending renewed{.calls = {"fail"}, .links = {"renewToken"}};
    const Ending badStatus{.calls = {"fail"}, .alerts = {serverTroubleAlert}};
    const Ending badReply{.calls = {"fail"}, .alerts = {badReplyAlert}};
    // Scan shows 4/0 and detail 4/4.6 because scan reads only UserRate, and related products show
    // <> since they drop the buy link. An empty object still succeeds with zero fields, but an
    // empty list fails for related looks and products. RateProduct alone is a POST with a
    // 10-second timeout and keep-alive; a non-JSON body still succeeds as 0/0, and a server error
    // fails with no alert.
    const Scenario scenarios[] = {
        {.name = "ScanProduct",
         .start = scan,
         .parameters = {{"barCode", "6901234501018"}},
         .request = "GET " + url + "ScanProduct?barCode=6901234501018&token=t0k",
         .good = {reply(200, productReply),
                  {.calls = {"success 101 妆前乳 ~/p.png 水润 4/0 <http://shop/101>"}}},
         .others = {{reply(200, "{}"), {.calls = {"success 0    0/0 <>"}}}},
         .notJSON = badReply,
         .refused = renewed,
         .serverError = badStatus},
        {.name = "GetDetail",
         .start = starting<BRVGetProductDetailAction>(&BRVGetProductDetailAction::requestGetProductDetail),
         .parameters = {{"productID", "101"}},
         .request = "GET " + url + "GetDetail?productID=101&token=t0k",
         .good = {reply(200, productReply),
                  {.calls = {"success 101 妆前乳 ~/p.png 水润 4/4.6 <http://shop/101>"}}},
         .others = {{reply(200, "{}"), {.calls = {"success 0    0/0 <>"}}}},
         .notJSON = badReply,
         .refused = renewed,
         .serverError = badStatus},
        {.name = "GetComments",
         .start = starting<BRVGetCommentsAction>(&BRVGetCommentsAction::requestGetComments),
         .parameters = {{"productID", 101}, {"pageNumber", 2}, {"pageSize", 10}},
         .request = "GET " + url + "GetComments?productID=101&pageNumber=2&pageSize=10&token=t0k",
         .good =
             {reply(
                  200,
                  R"({"TotalCount":12,"CurrentPage":2,"Comments":[{"ID":7,"UserName":"小美","Message":"好用","Date":"2024/01/10"},)"
                  R"({"ID":8,"UserName":"晴天","Message":"回购","Date":"2024/02/11"}]})"),
              {.calls = {"success 12/2 [7 小美 好用 2024/01/10, 8 晴天 回购 2024/02/11]"}}},
         .others = {{reply(200, R"({"TotalCount":0,"CurrentPage":1,"Comments":[]})"),
                     {.calls = {"success 0/1 []"}}}},
         .notJSON = badReply,
         .refused = renewed,
         .serverError = badStatus},
        {.name = "RateProduct",
         .start = rate,
         .parameters = {{"productID", 101}, {"rate", 35}},
         .request = "POST " + url + "RateProduct productID=101&rate=35&token=t0k",
         .timeoutSeconds = 10,
         .keepAlive = true,
         .good = {reply(200, "3.5"), {.calls = {"success 0/3.5"}}},
         .others = {{reply(200, ""), {.calls = {"success 0/0"}}}},
         .notJSON = {.calls = {"success 0/0"}},
         .refused = renewed,
         .serverError = failed},
        {.name = "GetRelatedLooks",
         .start = starting<BRVGetRelatedLooksAction>(&BRVGetRelatedLooksAction::requestGetRelatedLooks),
         .parameters = ofProduct,
         .request = "GET " + url + "GetRelatedLooks?productID=101&token=t0k",
         .good =
             {reply(
                  200,
                  R"([{"ID":5,"Title":"晚宴妆","ImageUrl":"~/l5.jpg","Likes":9},{"ID":3,"Title":"通勤妆","Likes":"2"}])"),
              {.calls = {"success [5 晚宴妆 ~/l5.jpg 9, 3 通勤妆  2]"}}},
         .others = {{reply(200, "[]"), failed}},
         .notJSON = failed,
         .refused = renewed,
         .serverError = badStatus},
        {.name = "GetRelatedProducts",
         .start =
             starting<BRVGetRelatedProductsAction>(&BRVGetRelatedProductsAction::requestGetRelatedProducts),
         .parameters = ofProduct,
         .request = "GET " + url + "GetRelatedProducts?productID=101&token=t0k",
         .good = {reply(200, std::string("[") + productReply + R"(,{"Id":"102","Rate":"4.4"}])"),
                  {.calls = {"success [101 妆前乳 ~/p.png 水润 4/4.6 <>, 102    0/4.4 <>]"}}},
         .others = {{reply(200, "[]"), failed}},
         .notJSON = failed,
         .refused = renewed,
         .serverError = badStatus},
    };
    for (const auto& scenario : scenarios)
        checkEveryScenario(scenario);
}

// A 404 yields the bare "404" callback with no alert, whatever body comes with it, even a valid
// product reply.
TEST_F(ProductActionTest, AnUnknownBarCodeIsAnswered404WithoutAlertWhateverTheBody) {
    for (const char* body : {"", productReply, "<html>Not Found</html>"}) {
        SCOPED_TRACE(body);
        EXPECT_EQ(callsFor(scan, {}, reply(404, body)), std::vector<std::string>{"404"});
        EXPECT_TRUE(alerts().empty());
    }
    // No token renewal is attempted for a 404 either.
    EXPECT_TRUE(links->calls.empty());
}

// The rating body is read from its leading number, so " 3.75 stars" gives 3.75, while a quoted
// number or null gives 0.
TEST_F(ProductActionTest, TheRatingReplyIsReadAsItsLeadingNumber) {
    const std::pair<const char*, const char*> replies[] = {{"4.2", "success 0/4.2"},
                                                           {" 3.75 stars", "success 0/3.75"},
                                                           {"\"4.5\"", "success 0/0"},
                                                           {"null", "success 0/0"}};
    for (auto& [body, call] : replies) {
        SCOPED_TRACE(body);
        EXPECT_EQ(callsFor(rate, {}, reply(200, body)), std::vector<std::string>{call});
    }
}

} // namespace
