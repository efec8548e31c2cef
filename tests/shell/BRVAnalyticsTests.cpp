/*
 * Checks that each named tracking helper sends exactly one event to each of two recorded analytics
 * clients with the fields its row lists, and covers screen views, sections, opt-out and the
 * opening report to a third tracker. The clients record their calls in the shared ServiceRecorder,
 * and each test reads them back by client name. The fixture points the settings' data folder at a
 * scratch folder, registers one named tracker, and clears the recorder before and after each test,
 * so a test sees only its own calls. Results are compared as JSON text, so a failure shows both
 * sides.
 */
#include "platform/core/Directories.h"
#include "platform/core/Settings.h"
#include "platform/services/analytics/AppsFlyerTracker.h"
#include "platform/services/analytics/GoogleAnalytics.h"
#include "platform/services/analytics/InMobiAnalytics.h"
#include "platform/services/recorder/ServiceRecorder.h"
#include "shell/BRVAppsFlyer.h"
#include "shell/BRVGAIHelper.h"
#include "shell/BRVInMobiHelper.h"
#include "tests/support/ScratchFolder.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using core::Dictionary;
using services::RecordedCall;
using services::ServiceRecorder;

// The name the fixture registers its tracker under; every expected event and view carries it in
// its tracker key.
constexpr const char* trackerName = "妆艺学院iOS";

class AnalyticsTest : public ::testing::Test {
protected:
    // Reset comes before the tracker is registered, so the tracker starts fresh. The recorder is
    // cleared after both, so setup calls never count toward a test's own.
    void SetUp() override {
        core::Settings::set("dataDir", m_folder.string());
        services::GoogleAnalytics::shared().reset();
        services::GoogleAnalytics::shared().trackerWithName(trackerName, "UA-41825307-1");
        ServiceRecorder::shared().clear();
    }
    // Resetting the settings drops the data folder and anything the settings-file test loaded, so
    // no test sees another's settings.
    void TearDown() override {
        services::GoogleAnalytics::shared().reset();
        ServiceRecorder::shared().clear();
        core::Settings::reset();
    }

    static std::vector<RecordedCall> calls(std::string_view client) {
        return ServiceRecorder::shared().calls(client);
    }

    // A null action or label leaves that key out rather than setting it empty. This matches the
    // out-of-range look categories, whose events carry only tracker and category.
    static Dictionary gaEvent(const char* category, const char* action, const char* label) {
        Dictionary event{{"tracker", trackerName}, {"category", category}};
        if (action)
            event.set("action", action);
        if (label)
            event.set("label", label);
        return event;
    }

    testing_support::ScratchFolder m_folder{"analytics"};
};

// Dictionaries compared as JSON text, so that a failure shows both.
std::string json(const Dictionary& dictionary) {
    // Wraps the dictionary in a value to get its JSON text; comparing texts lets a failing check
    // print both dictionaries.
    return core::Value(dictionary).toJSON();
}

// One expected event. gai and inMobi are the two helpers' functions of the same name. category,
// action and label are what the first client gets, and label is also the second client's event
// name, with inMobiAction and type as its Action and Type parameters.
struct ExpectedEvent {
    const char* operation;
    void (*gai)();
    void (*inMobi)();
    const char* category;
    const char* action;
    const char* label;
    const char* inMobiAction;
    const char* type;
};

// Expands to the stringized name plus both helpers' functions. For example,
// EVENT(trackClick_login) gives "trackClick_login", &BRVGAIHelper::trackClick_login,
// &BRVInMobiHelper::trackClick_login, so the three fields cannot drift apart.
#define EVENT(name) #name, &BRVGAIHelper::name, &BRVInMobiHelper::name

// The expected events, written out independently of the production table; trackClick_lookCategory has its
// own test.
const ExpectedEvent expectedEvents[] = {
    {EVENT(trackImpression_lookOfTheDay), "lookoftheday", "Impression", "最新妆艺", "Opening animation",
     "Impression"},
    {EVENT(trackClick_lookOfTheDay), "lookoftheday", "Click", "最新妆艺", "菜单", "Click"},
    {EVENT(trackImpression_productScanner), "productscanner", "Impression", "扫描产品", "扫描产品",
     "Impression"},
    {EVENT(trackClick_productScanner), "productscanner", "Click", "扫描产品", "扫描产品", "Click"},
    {EVENT(trackClick_login), "login", "Click", "登录", "菜单", "Click"},
    {EVENT(trackClick_loginSina), "Login", "SinaWeibo", "登录-新浪", "SinaWeibo", "Click"},
    {EVENT(trackClick_loginRenRen), "Login", "RenRen", "登录-人人", "RenRen", "Click"},
    {EVENT(trackClick_loginTX), "Login", "Tencent", "登录-腾讯", "Tencent", "Click"},
    {EVENT(trackClick_loginClient), "Login", "EmailMobile", "登录-手机、邮箱", "EmailMobile", "Click"},
    {EVENT(trackClick_myProfile), "myprofile", "Click", "个人中心", "菜单", "Click"},
    {EVENT(trackClick_myArchive), "myarchive", "Click", "收藏", "菜单", "Click"},
    {EVENT(trackClick_registerNow), "registernow", "Click", "立即注册", "菜单", "Click"},
    {EVENT(trackClick_releatedProduct), "ProductDetail", "Click", "Product", "最新妆艺", "Click"},
    {EVENT(trackClick_lookLike), "Likes", "Click", "Like", "最新妆艺", "Click"},
    {EVENT(trackClick_search), "Search", "Click", "Search", "最新妆艺", "Click"},
    {EVENT(trackClick_scanProduct), "Scan", "Click", "扫描", "扫描产品", "Click"},
    {EVENT(trackClick_lookProduct), "ProductDetail", "Click", "产品详情 (点击产品图片右下角的三角形)",
     "扫描产品", "Click"},
    {EVENT(trackClick_productComment), "ProductComment", "Click", "评论", "扫描产品", "Click"},
    {EVENT(trackClick_productRate), "Rate", "Click", "评分", "扫描产品", "Click"},
    {EVENT(trackClick_productReleatedProducts), "RelatedProducts", "Click", "相关产品", "扫描产品", "Click"},
    {EVENT(trackClick_productReleatedLooks), "RelatedLooks", "Click", "相关妆艺", "扫描产品", "Click"},
    {EVENT(trackClick_productTmall), "Tmall", "Click", "Tmall", "扫描产品", "Click"},
    {EVENT(trackClick_productQA), "Q&A", "Click", "Q&A", "扫描产品", "Click"},
    {EVENT(trackClick_myPoints), "MyPoints", "Click", "我的积分", "个人中心", "Click"},
    {EVENT(trackClick_myQA), "MyQ&A", "Click", "我的问题", "个人中心", "Click"},
    {EVENT(trackClick_changePassword), "Changepassword", "Click", "修改密码-确定", "个人中心", "Click"},
    {EVENT(trackClick_shareWX_Moments), "Share", "Click", "Share - WeChat Moments", "个人中心", "Click"},
    {EVENT(trackClick_shareWX_Friends), "Share", "Click", "Share - WeChat Friend", "个人中心", "Click"},
    {EVENT(trackClick_shareSina), "Share", "Click", "Share - Sina Weibo", "个人中心", "Click"},
    {EVENT(trackClick_shareTX), "Share", "Click", "Share - Tencent Weibo", "个人中心", "Click"},
    {EVENT(trackClick_shareRenRen), "Share", "Click", "Share - RenRen", "个人中心", "Click"},
    {EVENT(trackImpression_openingAnimation), "Opening", "Impression", "Opening animation",
     "Opening animation", "Impression"},
    {EVENT(trackClick_reserve), "reserve", "Click", "预约学妆艺", "菜单", "Click"},
    {EVENT(trackClick_myReservation), "my reservation", "Click", "我的预约", "个人中心", "Click"},
    {EVENT(trackClick_myReservation_addToCanlendar), "add_to_canlendar", "Click", "我的预约-添加到日历",
     "个人中心", "Click"},
    {EVENT(trackClick_myReservation_shareToFriend), "share_to_friend", "Click", "我的预约-告知好友",
     "个人中心", "Click"},
    {EVENT(trackClick_myReservation_cancleReservation), "cancel_reservation", "Click", "我的预约-取消预约",
     "个人中心", "Click"},
    {EVENT(trackClick_myReservation_reservationM), "reserve_m", "Click", "我的预约-立即预约", "个人中心",
     "Click"},
    {EVENT(trackImpression_roadshow), "Roadshow", "Impression", "路演", "路演", "Impression"},
    {EVENT(trackClick_roadshow_reserve), "roadshow", "reserve", "立即预约", "reserve", "Click"},
    {EVENT(trackClick_roadshow_question), "roadshow", "question", "?", "question", "Click"},
    {EVENT(trackClick_roadshow_nextStep), "select time", "next_step", "选择时间-下一步", "next_step",
     "Click"},
    {EVENT(trackClick_roadshow_submit), "personal info", "submit", "填写资料-提交", "submit", "Click"},
    {EVENT(trackClick_roadshow_shareSina), "Share", "Sinaweibo_r", "分享-新浪微博", "Sinaweibo_r", "Click"},
    {EVENT(trackClick_roadshow_shareTX), "Share", "Tencentweibo_r", "分享-腾讯微博", "Tencentweibo_r",
     "Click"},
    {EVENT(trackClick_roadshow_shareWX_Moments), "Share", "WechatMoment_r", "分享-微信好友", "WechatMoment_r",
     "Click"},
    {EVENT(trackClick_roadshow_shareWX_Friends), "Share", "WechatFriend_r", "分享-微信朋友圈",
     "WechatFriend_r", "Click"},
    {EVENT(trackClick_roadshow_share), "share_to_friend", "share_r", "告知好友-分享", "share_r", "Click"},
    {EVENT(trackClick_promotion), "promotion", "Click", "妆艺优惠", "菜单", "Click"},
    {EVENT(trackClick_storeLocator), "store locator", "Click", "专柜查询", "菜单", "Click"},
    {EVENT(trackClick_promotion_impression), "Promotion", "Impression", "妆艺优惠", "妆艺优惠", "Impression"},
    {EVENT(trackClick_promotion_shareSina), "Share", "Sinaweibo_p", "分享-新浪微博", "Sinaweibo_p", "Click"},
    {EVENT(trackClick_promotion_shareTX), "Share", "Tencentweibo_p", "分享-腾讯微博", "Tencentweibo_p",
     "Click"},
    {EVENT(trackClick_promotion_shareWX_Moments), "Share", "WechatMoment_p", "分享-微信好友",
     "WechatMoment_p", "Click"},
    {EVENT(trackClick_promotion_shareWX_Friends), "Share", "WechatFriend_p", "分享-微信朋友圈",
     "WechatFriend_p", "Click"},
    {EVENT(trackClick_storeList), "store_list", "store_list_p", "周边专柜", "store_list_p", "Click"},
    {EVENT(trackClick_storeLocator_impression), "Store locator", "Impression", "专柜查询", "专柜查询",
     "Impression"},
    {EVENT(trackClick_storeLocator_discount), "discount", "Click", "优惠", "discount", "Click"},
};

#undef EVENT

TEST_F(AnalyticsTest, EveryNamedEventReachesBothServicesAsListed) {
    for (auto const& expected : expectedEvents) {
        SCOPED_TRACE(expected.operation);
        // Cleared for each row, so each helper must have made exactly one call of its own.
        ServiceRecorder::shared().clear();
        expected.gai();
        expected.inMobi();

        auto ga = calls(services::GoogleAnalytics::clientName);
        auto inMobi = calls(services::InMobiAnalytics::clientName);
        // An ASSERT inside the loop ends the whole test at the first row with a wrong count, since
        // reading element 0 needs a call to be there.
        ASSERT_EQ(ga.size(), 1u);
        EXPECT_EQ(ga[0].operation, "sendEvent");
        EXPECT_EQ(json(ga[0].arguments), json(gaEvent(expected.category, expected.action, expected.label)));
        ASSERT_EQ(inMobi.size(), 1u);
        EXPECT_EQ(inMobi[0].operation, "tagEvent");
        // For trackImpression_openingAnimation this expects the name "Opening animation" and
        // parameters Category "Opening", Type "Impression", Action "Opening animation", beside a
        // first-client event of category "Opening", action "Impression", label "Opening
        // animation".
        Dictionary parameters{
            {"Category", expected.category}, {"Type", expected.type}, {"Action", expected.inMobiAction}};
        EXPECT_EQ(json(inMobi[0].arguments),
                  json(Dictionary{{"name", expected.label}, {"parameters", parameters}}));
    }
}

// Numbers 1 to 8 name a category: the action is its name and the label is "Look - n. name". Any
// other number, here 0, 9 and -1, still sends one event with category "Tag", but with no action,
// label, name or Action.
TEST_F(AnalyticsTest, LookCategoryNamesTheCategoryByNumberAndSendsTheTagAloneOtherwise) {
    struct Case {
        int number;
        const char* action;
        const char* label;
    };
    const Case cases[] = {
        {1, "眼部", "Look - 1. 眼部"},
        {2, "脸部", "Look - 2. 脸部"},
        {3, "唇部", "Look - 3. 唇部"},
        {4, "场合妆", "Look - 4. 场合妆"},
        {5, "日常妆", "Look - 5. 日常妆"},
        {6, "T台妆艺", "Look - 6. T台妆艺"},
        {7, "本季妆艺", "Look - 7. 本季妆艺"},
        {8, "官方发布", "Look - 8. 官方发布"},
        {0, nullptr, nullptr},
        {9, nullptr, nullptr},
        {-1, nullptr, nullptr},
    };
    for (auto const& test : cases) {
        SCOPED_TRACE(test.number);
        ServiceRecorder::shared().clear();
        BRVGAIHelper::trackClick_lookCategory(test.number);
        BRVInMobiHelper::trackClick_lookCategory(test.number);

        auto ga = calls(services::GoogleAnalytics::clientName);
        ASSERT_EQ(ga.size(), 1u);
        EXPECT_EQ(json(ga[0].arguments), json(gaEvent("Tag", test.action, test.label)));
        auto inMobi = calls(services::InMobiAnalytics::clientName);
        ASSERT_EQ(inMobi.size(), 1u);
        Dictionary expected;
        Dictionary parameters{{"Category", "Tag"}, {"Type", "Click"}};
        // Only a named category gives the second client an event name and an Action parameter;
        // Category and Type are sent in every case.
        if (test.label) {
            expected.set("name", test.label);
            parameters.set("Action", test.action);
        }
        expected.set("parameters", parameters);
        EXPECT_EQ(json(inMobi[0].arguments), json(expected));
    }
}

// A named screen gives one view to the first client and a begin and an end section to the second.
// The empty name adds no call at all, so the counts stay at one and two.
TEST_F(AnalyticsTest, NamedScreensReportAViewAndASectionAndUnnamedOnesNothing) {
    BRVGAIHelper::trackScreenView("扫描产品");
    BRVInMobiHelper::beginSection("扫描产品");
    BRVInMobiHelper::endSection("扫描产品");
    BRVGAIHelper::trackScreenView("");
    BRVInMobiHelper::beginSection("");
    BRVInMobiHelper::endSection("");

    auto ga = calls(services::GoogleAnalytics::clientName);
    ASSERT_EQ(ga.size(), 1u);
    EXPECT_EQ(ga[0].operation, "sendView");
    EXPECT_EQ(json(ga[0].arguments), json(Dictionary{{"tracker", trackerName}, {"screen", "扫描产品"}}));
    auto inMobi = calls(services::InMobiAnalytics::clientName);
    ASSERT_EQ(inMobi.size(), 2u);
    EXPECT_EQ(inMobi[0].operation, "beginSection");
    EXPECT_EQ(inMobi[1].operation, "endSection");
    // Only the end section's arguments are compared; the begin section is checked by its operation
    // alone.
    EXPECT_EQ(json(inMobi[1].arguments), json(Dictionary{{"name", "扫描产品"}}));
}

// Covers two states. Opt-out comes first; reset then leaves no tracker, as SetUp shows by
// registering one after its own reset. The loop only rejects operations starting with "send", so
// other recorded calls are allowed.
TEST_F(AnalyticsTest, NothingGoesToGoogleAnalyticsWithoutATrackerOrWhenOptedOut) {
    services::GoogleAnalytics::shared().setOptOut(true);
    BRVGAIHelper::trackClick_login();
    BRVGAIHelper::trackScreenView("登录");
    services::GoogleAnalytics::shared().reset();
    BRVGAIHelper::trackClick_login();
    for (auto const& call : calls(services::GoogleAnalytics::clientName))
        EXPECT_NE(call.operation.rfind("send", 0), 0u) << call.operation;
}

TEST_F(AnalyticsTest, AppsFlyerGetsTheCurrencyTheUserIdAndTheOpeningWithTheKeyMasked) {
    const char* source = std::getenv("BRV_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    // Loads the real settings file found under BRV_SOURCE_DIR, so the check runs against the
    // shipped identifiers rather than made-up ones.
    std::string flag = std::string("--settings=") + source + "/resources/settings.json";
    const char* argv[] = {"shell_tests", flag.c_str()};
    std::string error;
    auto commandLine = core::CommandLine::parse(2, argv, core::Settings::flags(2, argv), error);
    ASSERT_TRUE(commandLine && core::Settings::load(*commandLine)) << error;
    // Set again after loading, so the scratch folder wins over whatever the file holds.
    core::Settings::set("dataDir", m_folder.string());
    std::string appStoreId = core::Settings::text("appStoreId");
    std::string developerKey = core::Settings::text("appsFlyerDevKey");
    // These length checks guard what follows: the key's last two characters, after position 20 of
    // 22, are the only part of it left visible in the masked form.
    ASSERT_EQ(appStoreId.size(), 9u);
    ASSERT_EQ(developerKey.size(), 22u);

    // notifyAppID gives the full key. Only the recorded opening masks it.
    EXPECT_EQ(BRVAppsFlyer::notifyAppID(), appStoreId + ";" + developerKey);
    BRVAppsFlyer::initializeAppsFlyer();
    BRVAppsFlyer::trackOpening();

    auto appsFlyer = calls(services::AppsFlyerTracker::clientName);
    // Three calls in order: the currency, the user id, then the opening.
    ASSERT_EQ(appsFlyer.size(), 3u);
    EXPECT_EQ(json(appsFlyer[0].arguments), json(Dictionary{{"code", "CNY"}}));
    EXPECT_EQ(appsFlyer[1].operation, "setAppUserId");
    // The store id stays whole, and of the key only "***" and its last two characters remain.
    std::string masked = appStoreId + ";***" + developerKey.substr(20);
    EXPECT_EQ(json(appsFlyer[2].arguments),
              json(Dictionary{{"appId", masked}, {"name", "Opening"}, {"value", "Opening animation"}}));
}

} // namespace
