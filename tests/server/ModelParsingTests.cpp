/*
 * Feeds hand-written JSON replies to the model factories and checks the fields each fills,
 * including how missing keys, nulls, wrong types and alternate key spellings are treated. The json
 * helper parses each fixture and records a failure when it is not JSON, returning an empty value
 * so the test goes on. The tests cover looks and their steps, look, roadshow and comment pages,
 * members and messages, products read three ways, stores and their coordinate checks, promotions
 * and reservations.
 */
#include "server/data/BRVCommentPageData.h"
#include "server/data/BRVLookData.h"
#include "server/data/BRVLookPageData.h"
#include "server/data/BRVMemberData.h"
#include "server/data/BRVMessageData.h"
#include "server/data/BRVProductData.h"
#include "server/data/BRVPromotionData.h"
#include "server/data/BRVReservationData.h"
#include "server/data/BRVRoadshowPageData.h"
#include "server/data/BRVStorePackageData.h"
#include "server/data/ModelConversion.h"

#include <gtest/gtest.h>

namespace {

// Returning the default value after ADD_FAILURE lets the test keep running, so later checks show
// what a factory makes of an empty input.
core::Value json(std::string_view text) {
    auto value = core::Value::fromJSON(text);
    if (!value) {
        ADD_FAILURE() << "no JSON: " << text;
        return {};
    }
    return *value;
}

// A detail reply keeps every element of Steps, even one that is no object, and each step gets a
// product record.
TEST(ModelParsingTest, LookDetailWithStepsAndProducts) {
    auto look = BRVLookData::fromDetailJSON(json(R"({
        "ID": "123", "ImageUrl": "/img/look123.jpg", "Title": "清新;夏日妆", "Likes": 57,
        "Steps": [
            {"ImageUrl": "/img/s1.jpg", "Title": "底妆", "Description": "均匀;涂抹",
             "RelatedProduct": {"Id": 9, "Title": "粉底液", "ImageUrl": "/img/p9.jpg",
                                "Description": "轻薄", "BuyLink": "http://shop/9", "Rate": 4.5, "UserRate": 3}},
            {"Title": "眼妆", "RelatedProduct": {"Id": "10", "BuyLink": null}},
            {"Title": "唇妆", "RelatedProduct": null},
            {"Title": "定妆"},
            {"Title": "收尾", "RelatedProduct": [1, 2]},
            "not a step"
        ]})"));
    EXPECT_EQ(look->mid, "123");
    EXPECT_EQ(look->mimageUrl, "/img/look123.jpg");
    EXPECT_EQ(look->mtitle, "清新;夏日妆");
    EXPECT_EQ(look->mlikes, 57);
    EXPECT_TRUE(look->mlikeTime.empty());
    // Six elements give six steps; none is dropped.
    ASSERT_EQ(look->mstepsArray.size(), 6u);

    auto& first = *look->mstepsArray[0];
    EXPECT_EQ(first.mimageUrl, "/img/s1.jpg");
    EXPECT_EQ(first.mdescription, "均匀;涂抹");
    ASSERT_TRUE(first.mproductData);
    EXPECT_EQ(first.mproductData->mid, 9);
    EXPECT_EQ(first.mproductData->mtitle, "粉底液");
    EXPECT_EQ(first.mproductData->mbuyLink, "http://shop/9");
    // The step product has no rating even though the reply carries Rate and UserRate.
    EXPECT_FALSE(first.mproductData->mrateInfoData) << "a step's product has no rating";
    // The text Id "10" is read as the number 10.
    EXPECT_EQ(look->mstepsArray[1]->mproductData->mid, 10);

    // A null, missing or malformed product still gives an empty record; so does an element that is no step.
    for (size_t i = 2; i < 6; ++i) {
        SCOPED_TRACE(i);
        auto& product = look->mstepsArray[i]->mproductData;
        ASSERT_TRUE(product);
        EXPECT_EQ(product->mid, 0);
        EXPECT_TRUE(product->mtitle.empty());
        EXPECT_TRUE(product->mbuyLink.empty());
    }
    // The string element yields a step with an empty title.
    EXPECT_TRUE(look->mstepsArray[5]->mtitle.empty());
}

TEST(ModelParsingTest, LookListElementsCarryNoStepsAndIdIsAlwaysText) {
    auto looks = conversion::models<BRVLookData>(json(R"([
        {"ID": 123, "Steps": [{"Title": "x"}]}, {"ID": "123"}, {"Title": "no id"}, {"ID": null}])"));
    ASSERT_EQ(looks.size(), 4u);
    EXPECT_EQ(looks[0]->mid, "123");
    // A list element ignores its Steps; only fromDetailJSON reads them.
    EXPECT_TRUE(looks[0]->mstepsArray.empty());
    EXPECT_EQ(looks[1]->mid, "123");
    // A missing or null ID becomes the text "0", as idText gives.
    EXPECT_EQ(looks[2]->mid, "0");
    EXPECT_EQ(looks[3]->mid, "0");
    // lookID reads the text id back as a number, 0 for the "0" id.
    EXPECT_EQ(looks[1]->lookID(), 123);
    EXPECT_EQ(looks[3]->lookID(), 0);
    EXPECT_TRUE(BRVLookData::fromDetailJSON(json(R"({"ID": 1, "Steps": []})"))->mstepsArray.empty());
    // models gives an empty list when the reply is an object rather than an array.
    EXPECT_TRUE(conversion::models<BRVLookData>(json(R"({"ID": 1})")).empty()) << "a reply that is no list";
}

TEST(ModelParsingTest, LookPageKeepsTheRequestFlagOnlyWithLooks) {
    // Passed as the request flag; the page copies it into misUpOrDown only when it holds looks.
    core::Value upper(true);
    auto page = BRVLookPageData::fromJSON(
        json(R"({"TotalCount": "41", "CurrentPage": 2, "Looks": [{"ID": 5, "Title": "a"}, {"ID": 6}]})"),
        upper);
    // TotalCount given as the text "41" becomes the number 41.
    EXPECT_EQ(page->mtotalCount, 41);
    EXPECT_EQ(page->mcurrentPage, 2);
    ASSERT_EQ(page->mlooksArray.size(), 2u);
    EXPECT_EQ(page->mlooksArray[1]->mid, "6");
    EXPECT_TRUE(page->misUpOrDown);
    // A flag given as the text "0" reads as false.
    EXPECT_FALSE(BRVLookPageData::fromJSON(json(R"({"Looks": [{}]})"), core::Value("0"))->misUpOrDown);

    // Whether Looks is empty, missing or not a list, no looks are parsed and the flag stays false
    // even though upper is true.
    for (auto* reply : {R"({"TotalCount": 0, "Looks": []})", R"({"TotalCount": 0})", R"({"Looks": "x"})"}) {
        SCOPED_TRACE(reply);
        auto empty = BRVLookPageData::fromJSON(json(reply), upper);
        EXPECT_TRUE(empty->mlooksArray.empty());
        EXPECT_FALSE(empty->misUpOrDown);
    }
}

TEST(ModelParsingTest, RoadShowPage) {
    auto page = BRVRoadshowPageData::fromJSON(json(R"({
        "CurrentCityHasRoadshow": true, "CentralRoadshowID": 31,
        "Roadshows": [
            {"Id": 31, "CityName": "上海", "Date": 1717200000, "Status": "Active",
             "PreferredLooks": ["烟熏妆", "裸妆"], "Address": "南京西路1号", "Venue": "旗舰店",
             "VenueDetail": "二楼", "ImageUrl": "/ignored.jpg",
             "TimePeriods": [{"Time": "10:00-11:00", "CanReservate": true},
                             {"Time": "11:00-12:00", "CanReservate": "NO"}]},
            {"Id": "32", "Date": "1717286400", "TimePeriods": null}
        ]})"));
    EXPECT_TRUE(page->mcurrentCityHasRoadshow);
    EXPECT_EQ(page->mcentralRoadshowID, 31);
    ASSERT_EQ(page->mroadshowArray.size(), 2u);
    auto& show = *page->mroadshowArray[0];
    EXPECT_EQ(show.mcityName, "上海");
    // A numeric Date is kept as text without decimals, as unchanged gives.
    EXPECT_EQ(show.mdateBegin, "1717200000");
    EXPECT_EQ(show.mstatus, "Active");
    // The reply's ImageUrl is not read into the roadshow.
    EXPECT_TRUE(show.mimageUrl.empty());
    EXPECT_EQ(show.mperferredLooks, (std::vector<std::string>{"烟熏妆", "裸妆"}));
    EXPECT_EQ(show.mvenueAddress, "南京西路1号");
    EXPECT_EQ(show.mvenue, "旗舰店");
    EXPECT_EQ(show.mvenueDetail, "二楼");
    ASSERT_EQ(show.mtimePeriods.size(), 2u);
    EXPECT_EQ(show.mtimePeriods[0]->mtime, "10:00-11:00");
    EXPECT_TRUE(show.mtimePeriods[0]->mcanReservate);
    // The text "NO" reads as false here.
    EXPECT_FALSE(show.mtimePeriods[1]->mcanReservate);
    // The text Id and Date of the second show read like their numeric forms, and a null
    // TimePeriods gives no periods.
    EXPECT_EQ(page->mroadshowArray[1]->mid, 32);
    EXPECT_EQ(page->mroadshowArray[1]->mdateBegin, "1717286400");
    EXPECT_TRUE(page->mroadshowArray[1]->mtimePeriods.empty());
}

TEST(ModelParsingTest, MemberAndQuestions) {
    auto member = BRVMemberData::fromJSON(json(R"({"ID": 77, "EmailAddress": "li@example.com",
        "ImageUrl": "/m/77.jpg", "NickName": "小丽", "PhoneNumber": "13800000000", "MyPoint": "120",
        "Token": "never read"})"));
    EXPECT_EQ(member->mid, 77);
    EXPECT_EQ(member->memail, "li@example.com");
    EXPECT_EQ(member->mimageUrl, "/m/77.jpg");
    EXPECT_EQ(member->mnikename, "小丽");
    EXPECT_EQ(member->mmoblilePhone, "13800000000");
    // MyPoint given as text becomes the number 120.
    EXPECT_EQ(member->mmyPoints, 120);
    // The reply's Token is never copied into the member.
    EXPECT_TRUE(member->mtoken.empty());

    // The question's user name and photo come from the member passed in, not from the reply.
    auto answered =
        BRVMessageData::fromJSON(json(R"({"QuestionMessage": "适合油皮吗？", "QuestionDate": "2024/05/01",
        "FeedbackMessage": "适合", "FeedbackDate": "2024/05/02", "ProductName": "粉底液"})"),
                                 member.get());
    EXPECT_EQ(answered->mquestionUser, "小丽");
    EXPECT_EQ(answered->mquestionUserPhoto, "/m/77.jpg");
    EXPECT_EQ(answered->manwserMessage, "适合");
    EXPECT_EQ(answered->mproductTitle, "粉底液");
    // With a null member the question user stays empty, while the answer user is set to a fixed
    // name whatever the reply holds.
    auto open = BRVMessageData::fromJSON(json(R"({"FeedbackMessage": null})"), nullptr);
    EXPECT_TRUE(open->manwserMessage.empty());
    EXPECT_TRUE(open->mquestionUser.empty());
    EXPECT_EQ(open->manwserUser, "妆艺校长");
    EXPECT_TRUE(open->manwserUserPhoto.empty());
}

TEST(ModelParsingTest, ProductRepliesFillTheRatingAndBuyLinkEachTheirOwnWay) {
    auto reply =
        json(R"({"Id": 9, "Title": "粉底液", "BuyLink": "http://shop/9", "Rate": "4.5", "UserRate": 3})");
    // The scan form puts UserRate into mrate and leaves mrateCount at 0, ignoring Rate.
    auto scanned = BRVProductData::fromScanProductJSON(reply);
    EXPECT_EQ(scanned->mrateInfoData->mrate, 3);
    EXPECT_FLOAT_EQ(scanned->mrateInfoData->mrateCount, 0);
    EXPECT_EQ(scanned->mbuyLink, "http://shop/9");
    // The detail form reads the text Rate "4.5" into mrateCount and keeps the buy link.
    auto detail = BRVProductData::fromDetailJSON(reply);
    EXPECT_FLOAT_EQ(detail->mrateInfoData->mrateCount, 4.5f);
    EXPECT_EQ(detail->mbuyLink, "http://shop/9");
    // The related form reads Rate but leaves the buy link empty.
    auto related = BRVProductData::fromRelatedProductJSON(reply);
    EXPECT_FLOAT_EQ(related->mrateInfoData->mrateCount, 4.5f);
    EXPECT_TRUE(related->mbuyLink.empty());
    // A null BuyLink gives empty text.
    EXPECT_TRUE(BRVProductData::fromScanProductJSON(json(R"({"BuyLink": null})"))->mbuyLink.empty());
}

TEST(ModelParsingTest, StoresPromotionsReservationsAndComments) {
    auto stores = BRVStorePackageData::fromJSON(json(R"({"Status": "Success", "Stores": [
        {"ID": 1, "Name": "屈臣氏", "Longitude": 121.47, "Latitude": "31.23", "PhoneNumer": "021-1",
         "HasPromotion": 1, "Distance": "1.2km"},
        {"ID": 2, "PhoneNumber": "021-2"}]})"));
    EXPECT_EQ(stores->mstatus, "Success");
    ASSERT_EQ(stores->mstoreArray.size(), 2u);
    EXPECT_FLOAT_EQ(stores->mstoreArray[0]->mlongitude, 121.47f);
    // Latitude given as text parses to the same float as a number would.
    EXPECT_FLOAT_EQ(stores->mstoreArray[0]->mlatitude, 31.23f);
    // The parser reads the key spelled PhoneNumer, so the second store's PhoneNumber is left
    // unread.
    EXPECT_EQ(stores->mstoreArray[0]->mphoneNumber, "021-1");
    // HasPromotion given as 1 reads as true.
    EXPECT_TRUE(stores->mstoreArray[0]->mhasPromotion);
    EXPECT_EQ(stores->mstoreArray[0]->mdistance, "1.2km");
    EXPECT_TRUE(stores->mstoreArray[1]->mphoneNumber.empty()) << "only the server's spelling is read";
    EXPECT_FALSE(stores->mstoreArray[1]->position()) << "a store without a place has none";

    auto promotion =
        BRVPromotionData::fromJSON(json(R"({"ID": 4, "DateStart": 1717200000, "DateEnd": "1717286400.5"})"));
    // Promotion dates go through decimalText, so 1717200000 becomes "1717200000.000000" and a
    // missing date "0.000000".
    EXPECT_EQ(promotion->mdateStart, "1717200000.000000");
    EXPECT_EQ(promotion->mdateEnd, "1717286400.500000");
    EXPECT_EQ(BRVPromotionData::fromJSON(json("{}"))->mdateStart, "0.000000");

    auto reservation =
        json(R"({"Id": 8, "Venue": "旗舰店", "Time": "2024/06/01 10:00", "Status": " Cancelled\t",
        "PreferredLook": "裸妆", "PeopleCount": "2"})");
    auto listed = BRVReservationData::fromJSON(reservation);
    // The listed form trims Status and reads PeopleCount text "2" as 2.
    EXPECT_EQ(listed->mstatus, "Cancelled");
    EXPECT_EQ(listed->mtimeStart, "2024/06/01 10:00");
    EXPECT_EQ(listed->mpeopleCount, 2);
    // The submitted form leaves the status empty even when the reply carries one.
    EXPECT_TRUE(BRVReservationData::fromSubmittedJSON(reservation)->mstatus.empty());

    auto comments = BRVCommentPageData::fromJSON(json(R"({"TotalCount": 3, "CurrentPage": 1,
        "Comments": [{"ID": 1, "UserName": "a", "Date": "2024/01/01", "Message": "好用"}]})"));
    ASSERT_EQ(comments->mcommentsArray.size(), 1u);
    EXPECT_EQ(comments->mcommentsArray[0]->mmessage, "好用");
    // A reply without Comments gives an empty list.
    EXPECT_TRUE(BRVCommentPageData::fromJSON(json("{}"))->mcommentsArray.empty());
}

// Each case splices raw JSON fragments into a store reply, so a quoted fragment arrives as text
// and an unquoted one as a number, null or array.
TEST(ModelParsingTest, AStorePlacedOffTheEarthHasNoPlaceAndNoDistance) {
    struct Case {
        const char* longitude;
        const char* latitude;
        bool placed;
    };
    for (auto const& [longitude, latitude, placed] : {
             // Per the rows, longitude from -180 to 180 and latitude from -90 to 90 are accepted,
             // ends included; a value past those bounds, such as 1e308, -1e39, 180.5 or -90.01, or
             // one that is inf, nan, trailing text, null or an array, gives no position.
             Case{"121.47", "31.23", true},
             Case{"-180", "90", true},
             Case{R"("106.5")", R"("29.5")", true},
             Case{"1e308", "31.23", false},
             Case{"121.47", "-1e39", false},
             Case{"180.5", "31.23", false},
             Case{"121.47", "-90.01", false},
             Case{R"("inf")", "31.23", false},
             Case{R"("1e999")", "31.23", false},
             Case{R"("121.47 east")", "31.23", false},
             Case{"121.47", R"("nan")", false},
             Case{"null", "31.23", false},
             Case{"[121.47]", "31.23", false},
         }) {
        SCOPED_TRACE(std::string(longitude) + "," + latitude);
        auto store = BRVStoreData::fromJSON(json(std::string(R"({"Longitude": )") + longitude +
                                                 R"(, "Latitude": )" + latitude + R"(, "Distance": "1.2"})"));
        auto position = store->position();
        ASSERT_EQ(position.has_value(), placed);
        // Distance is kept only when the store has a position, so an unplaced store reports an
        // empty distance.
        EXPECT_EQ(store->mdistance, placed ? "1.2" : "");
        if (placed) {
            // The position agrees with the stored fields once narrowed to float.
            EXPECT_FLOAT_EQ(static_cast<float>(position->longitude), store->mlongitude);
            EXPECT_FLOAT_EQ(static_cast<float>(position->latitude), store->mlatitude);
        }
    }
}

} // namespace
