#include "server/actions/BRVGetCommentsAction.h"
#include "server/actions/BRVGetProductDetailAction.h"
#include "server/actions/BRVGetRelatedLooksAction.h"
#include "server/actions/BRVGetRelatedProductsAction.h"
#include "server/actions/BRVRateAction.h"
#include "server/actions/BRVScanProductAction.h"
#include "tests/server/ReplyScenarios.h"

#include <gtest/gtest.h>

namespace {

using namespace testing_support;

std::string describe(const BRVRateInfoData& rate) {
    return core::formatNumber("%d", static_cast<long long>(rate.mrate)) + "/" +
           core::formatNumber("%g", static_cast<double>(rate.mrateCount));
}

std::string describe(const BRVProductData& product) {
    return std::to_string(product.mid) + " " + product.mtitle + " " + product.mimageUrl + " " +
           product.mdescription + " " + describe(*product.mrateInfoData) + " <" + product.mbuyLink + ">";
}

std::string describe(const BRVLookData& look) {
    return look.mid + " " + look.mtitle + " " + look.mimageUrl + " " + std::to_string(look.mlikes);
}

std::string describe(const BRVCommentData& comment) {
    return std::to_string(comment.mid) + " " + comment.muserName + " " + comment.mmessage + " " +
           comment.mdate;
}

template <typename Model>
std::string describe(const std::vector<std::shared_ptr<Model>>& models) {
    std::string text = "[";
    for (auto& model : models)
        text += (text.size() > 1 ? ", " : "") + describe(*model);
    return text + "]";
}

// The product screen's side of the six product actions.
struct ProductRecorder final : CallLog,
                               BRVScanProductActionDelegate,
                               BRVGetProductDetailActionDelegate,
                               BRVGetCommentsActionDelegate,
                               BRVRateActionDelegate,
                               BRVGetRelatedLooksActionDelegate,
                               BRVGetRelatedProductsActionDelegate {
    core::Dictionary onRequestScanProductAction() override { return {{"barCode", "6901234501018"}}; }
    void onResponseScanProductSuccess(std::shared_ptr<BRVProductData> product) override {
        calls.push_back("success " + describe(*product));
    }
    void onResponseScanProductFail() override { calls.push_back("fail"); }
    void onResponseScanProductFailWith404() override { calls.push_back("404"); }
    void onResponseScanProductNoNetFail() override { calls.push_back("noNet"); }

    core::Dictionary onRequestGetProductDetailAction() override { return {{"productID", "101"}}; }
    void onResponseGetProductDetailSuccess(std::shared_ptr<BRVProductData> product) override {
        calls.push_back("success " + describe(*product));
    }
    void onResponseGetProductDetailFail() override { calls.push_back("fail"); }
    void onResponseGetProductDetailNoNetFail() override { calls.push_back("noNet"); }

    core::Dictionary onRequestGetCommentsAction() override {
        return {{"productID", 101}, {"pageNumber", 2}, {"pageSize", 10}};
    }
    void onResponseGetCommentsSuccess(std::shared_ptr<BRVCommentPageData> page) override {
        calls.push_back("success " + std::to_string(page->mtotalCount) + "/" +
                        std::to_string(page->mcurrentPage) + " " + describe(page->mcommentsArray));
    }
    void onResponseGetCommentsFail() override { calls.push_back("fail"); }
    void onResponseGetCommentsNoNetFail() override { calls.push_back("noNet"); }

    core::Dictionary onRequestRateAction() override { return {{"productID", 101}, {"rate", 35}}; }
    void onResponseRateSuccess(std::shared_ptr<BRVRateInfoData> rateInfo) override {
        calls.push_back("success " + describe(*rateInfo));
    }
    void onResponseRateFail() override { calls.push_back("fail"); }
    void onResponseRateNoNetFail() override { calls.push_back("noNet"); }

    core::Dictionary onRequestGetRelatedLooksAction() override { return {{"productID", 101}}; }
    void onResponseGetRelatedLooksSuccess(std::vector<std::shared_ptr<BRVLookData>> looks) override {
        calls.push_back("success " + describe(looks));
    }
    void onResponseGetRelatedLooksFail() override { calls.push_back("fail"); }
    void onResponseGetRelatedLooksNoNetFail() override { calls.push_back("noNet"); }

    core::Dictionary onRequestGetRelatedProductsAction() override { return {{"productID", 101}}; }
    void onResponseGetRelatedProductsSuccess(std::vector<std::shared_ptr<BRVProductData>> products) override {
        calls.push_back("success " + describe(products));
    }
    void onResponseGetRelatedProductsFail() override { calls.push_back("fail"); }
    void onResponseGetRelatedProductsNoNetFail() override { calls.push_back("noNet"); }
};

class ProductActionTest : public ReplyScenarioTest<ProductRecorder> {};

constexpr const char* productURL = "http://api.school.test/umbraco/api/MobileProductApi/";
constexpr const char* productReply =
    R"({"Id":101,"Title":"妆前乳","ImageUrl":"~/p.png","Description":"水润",)"
    R"("BuyLink":"http://shop/101","UserRate":4,"Rate":4.6})";

TEST_F(ProductActionTest, EveryProductActionSendsItsRequestAndAnswersEveryKindOfReply) {
    const std::string url = productURL;
    const Case cases[] = {
        {"ScanProduct",
         start<BRVScanProductAction, &BRVScanProductAction::requestScanProduct>,
         "GET",
         url + "ScanProduct?barCode=6901234501018&token=t0k",
         "",
         15,
         false,
         productReply,
         {"success 101 妆前乳 ~/p.png 水润 4/0 <http://shop/101>"},
         "{}",
         {"success 0    0/0 <>"},
         {"fail", badReplyAlert},
         {"fail", serverTroubleAlert},
         {"fail"},
         true,
         {"noNet"}},
        {"GetDetail",
         start<BRVGetProductDetailAction, &BRVGetProductDetailAction::requestGetProductDetail>,
         "GET",
         url + "GetDetail?productID=101&token=t0k",
         "",
         15,
         false,
         productReply,
         {"success 101 妆前乳 ~/p.png 水润 4/4.6 <http://shop/101>"},
         "{}",
         {"success 0    0/0 <>"},
         {"fail", badReplyAlert},
         {"fail", serverTroubleAlert},
         {"fail"},
         true,
         {"noNet"}},
        {"GetComments",
         start<BRVGetCommentsAction, &BRVGetCommentsAction::requestGetComments>,
         "GET",
         url + "GetComments?productID=101&pageNumber=2&pageSize=10&token=t0k",
         "",
         15,
         false,
         R"({"TotalCount":12,"CurrentPage":2,"Comments":[{"ID":7,"UserName":"小美","Message":"好用","Date":"2024/01/10"},)"
         R"({"ID":8,"UserName":"晴天","Message":"回购","Date":"2024/02/11"}]})",
         {"success 12/2 [7 小美 好用 2024/01/10, 8 晴天 回购 2024/02/11]"},
         R"({"TotalCount":0,"CurrentPage":1,"Comments":[]})",
         {"success 0/1 []"},
         {"fail", badReplyAlert},
         {"fail", serverTroubleAlert},
         {"fail"},
         true,
         {"noNet"}},
        {"RateProduct",
         start<BRVRateAction, &BRVRateAction::requestRate>,
         "POST",
         url + "RateProduct",
         "productID=101&rate=35&token=t0k",
         10,
         true,
         "3.5",
         {"success 0/3.5"},
         "",
         {"success 0/0"},
         {"success 0/0"},
         {"fail"},
         {"fail"},
         true,
         {"noNet"}},
        {"GetRelatedLooks",
         start<BRVGetRelatedLooksAction, &BRVGetRelatedLooksAction::requestGetRelatedLooks>,
         "GET",
         url + "GetRelatedLooks?productID=101&token=t0k",
         "",
         15,
         false,
         R"([{"ID":5,"Title":"晚宴妆","ImageUrl":"~/l5.jpg","Likes":9},{"ID":3,"Title":"通勤妆","Likes":"2"}])",
         {"success [5 晚宴妆 ~/l5.jpg 9, 3 通勤妆  2]"},
         "[]",
         {"fail"},
         {"fail"},
         {"fail", serverTroubleAlert},
         {"fail"},
         true,
         {"noNet"}},
        {"GetRelatedProducts",
         start<BRVGetRelatedProductsAction, &BRVGetRelatedProductsAction::requestGetRelatedProducts>,
         "GET",
         url + "GetRelatedProducts?productID=101&token=t0k",
         "",
         15,
         false,
         std::string("[") + productReply + R"(,{"Id":"102","Rate":"4.4"}])",
         {"success [101 妆前乳 ~/p.png 水润 4/4.6 <>, 102    0/4.4 <>]"},
         "[]",
         {"fail"},
         {"fail"},
         {"fail", serverTroubleAlert},
         {"fail"},
         true,
         {"noNet"}},
    };
    for (const auto& row : cases)
        checkEveryScenario(row);
}

TEST_F(ProductActionTest, AnUnknownBarCodeIsAnswered404WithoutAlertWhateverTheBody) {
    auto scan = start<BRVScanProductAction, &BRVScanProductAction::requestScanProduct>;
    for (const char* body : {"", productReply, "<html>Not Found</html>"}) {
        SCOPED_TRACE(body);
        EXPECT_EQ(callsFor(scan, reply(404, body)), std::vector<std::string>{"404"});
        EXPECT_TRUE(alerts().empty());
    }
    EXPECT_TRUE(links->calls.empty());
}

TEST_F(ProductActionTest, TheRatingReplyIsReadAsItsLeadingNumber) {
    auto rate = start<BRVRateAction, &BRVRateAction::requestRate>;
    const std::pair<const char*, const char*> replies[] = {{"4.2", "success 0/4.2"},
                                                           {" 3.75 stars", "success 0/3.75"},
                                                           {"\"4.5\"", "success 0/0"},
                                                           {"null", "success 0/0"}};
    for (auto& [body, call] : replies) {
        SCOPED_TRACE(body);
        EXPECT_EQ(callsFor(rate, reply(200, body)), std::vector<std::string>{call});
    }
}

} // namespace
