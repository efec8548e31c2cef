#include "member/BRVShareViewController.h"
#include "platform/core/Device.h"
#include "platform/graphics/Image.h"
#include "shell/Go2PageUtility.h"
#include "tests/member/ShareFixture.h"

#include <algorithm>

namespace {

using namespace member_testing;
using testing_support::reply;

class LookShareTest : public ShareScreenTest {
protected:
    std::shared_ptr<BRVShareViewController> open(const core::Dictionary& dictionary) {
        Go2PageUtility::go2ShareViewController(home, dictionary);
        return arrive<BRVShareViewController>();
    }

    // Shares to a network whose authorization is stored; the reply is left to the test.
    std::shared_ptr<BRVShareViewController> shareWithStoredAuthorization(bool isSina) {
        storeAuthorization(isSina, isSina ? "SINA-TOKEN-1" : "TX-TOKEN-1");
        auto screen = open(content(isSina ? 1 : 2));
        tapShare(*screen);
        return screen;
    }

    bool popped(const std::shared_ptr<BRVShareViewController>& screen) {
        driver->advance(1);
        return navigation->topViewController() != screen;
    }
};

TEST_F(LookShareTest, TheDictionaryFillsTheCardTextAndTheTargetTitle) {
    struct Case {
        const char* name;
        core::Value shareType;
        core::PixelSize screen;
        const char* target;
        double stripY;
    };
    const Case cases[] = {
        {"weChatFriendOnATallScreen", 3, {640, 1136}, "微信好友", 30},
        {"tencentAsTextOnAShortScreen", "2", {640, 960}, "腾讯微博", 0},
        {"unknownTarget", 9, {640, 1136}, "", 30},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        core::Device::setScreenMode(row.screen);
        auto screen = open(content(row.shareType));
        auto strip = std::dynamic_pointer_cast<ui::Button>(
            screen->view()->viewWithTag(BRVBaseViewController::backButtonTag));
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(strip->currentTitle(), row.target);
        EXPECT_EQ(strip->frame().y(), row.stripY);
        EXPECT_EQ(screen->layoutName(),
                  row.stripY > 0 ? "BRVShareViewController_i5" : "BRVShareViewController");
        auto title = std::dynamic_pointer_cast<ui::Label>(driver->outlet(*screen, "m_label_title"));
        EXPECT_EQ(title->text(), "烟熏\n晚妆");
        auto picture = std::dynamic_pointer_cast<ui::ImageView>(driver->outlet(*screen, "m_imgV_product"));
        EXPECT_TRUE(picture->image().isEmpty()) << "an empty imageUrl leaves the card picture empty";
        EXPECT_EQ(textView(*screen)->text(), shareText);
        EXPECT_EQ(textView(*screen)->tag(), 836913);
        EXPECT_GE(textView(*screen)->scrollView()->scrollIndicatorsFlashedAt(), 0) << "flashed at load";
        EXPECT_EQ(screen->screenName(), "分享");
        EXPECT_GT(driver->outlet(*screen, "m_view_content")->layer().shadowOpacity, 0.29);
        pop();
    }
}

TEST_F(LookShareTest, AWhiteSpaceTextAsksForContentSendsNothingAndTheButtonWorksAgain) {
    // Spaces; line breaks; tab, ideographic and no-break spaces with a line separator and next-line mark.
    for (const char* text : {"   ", "\n\n\r\n", "\t\u3000\u00a0\u2028\u0085 "}) {
        SCOPED_TRACE(testing::PrintToString(text));
        auto screen = open(content(1, text));
        tapShare(*screen);
        EXPECT_EQ(alertText(), "温馨提示/请输入分享内容");
        EXPECT_TRUE(shareButton(*screen)->isEnabled());
        EXPECT_EQ(screen->sinaView(), nullptr);
        EXPECT_TRUE(posts().empty());
        EXPECT_TRUE(eventLabels().empty());
        ui::AlertView::removeAllVisible();
        pop();
    }
}

TEST_F(LookShareTest, ATextDeletedAndGivenOnlyLineBreaksAsksForContent) {
    auto screen = open(content(1));
    auto text = textView(*screen);
    ASSERT_TRUE(driver->tap(text));
    driver->pressKey(ui::EditingKey::SelectAll);
    driver->window().deleteBackward();
    for (int press = 0; press < 3; ++press)
        driver->pressReturn();
    ASSERT_EQ(text->text(), "\n\n\n");
    // The button lies under the keyboard: the form is dragged up by the card to reach it.
    auto card = driver->outlet(*screen, "m_view_content");
    auto form = text->superview();
    auto shownCard = card->convertRectTo(card->bounds(), nullptr)
                         .intersection(form->convertRectTo(form->bounds(), nullptr))
                         .center();
    driver->drag(shownCard, {shownCard.x, shownCard.y - 200});
    driver->advance(1);
    tapShare(*screen);
    EXPECT_EQ(alertText(), "温馨提示/请输入分享内容");
    EXPECT_TRUE(posts().empty());
}

TEST_F(LookShareTest, TypingTheTextLiftsItWithoutPassingTheCardUnderTheBackStrip) {
    for (core::PixelSize size : {core::PixelSize{640, 960}, core::PixelSize{640, 1136}}) {
        SCOPED_TRACE(size.height);
        core::Device::setScreenMode(size);
        auto screen = open(content(1));
        EXPECT_TRUE(typingKeepsTheFormBelowTheStrip(*screen));
        pop();
    }
}

TEST_F(LookShareTest, SinaWithoutAValidAuthorizationSignsInFirstThenPostsWithoutAnotherTap) {
    OauthUtility::storeAuthData(true, {{OauthUtility::sinaAccessTokenKey, "OLD"},
                                       {OauthUtility::sinaExpirationDateKey, now - 1},
                                       {OauthUtility::sinaUserIDKey, "42"}});
    transport->respond("statuses/upload.json", reply(200, R"({"id":4000000000000001,"text":"ok"})"));
    auto screen = open(content(1));
    tapShare(*screen);
    ASSERT_NE(screen->sinaView(), nullptr);
    EXPECT_NE(screen->sinaView()->window(), nullptr) << "the authorization view shows";
    EXPECT_FALSE(store->item("SinaWeiboAuthData").has_value()) << "the expired record is removed";
    EXPECT_FALSE(shareButton(*screen)->isEnabled());
    EXPECT_TRUE(posts().empty());

    authorize(*screen->sinaView(), "access_token=SINA-NEW&remind_in=3600&uid=42");
    loop().runUntilIdle();
    auto sent = posts();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].url, "https://upload.sina.test/2/statuses/upload.json?access_token=SINA-NEW");
    auto parts = sentParts(sent[0]);
    EXPECT_EQ(partNames(parts), (std::vector<std::string>{"status", "pic"}));
    EXPECT_EQ(parts[0].data, shareText);
    EXPECT_EQ(eventLabels(), (std::vector<std::string>{"Share - Sina Weibo"}));
    EXPECT_EQ(screen->sinaView()->window(), nullptr) << "the screen hid the view";
    EXPECT_EQ(alertText(), "温馨提示/分享成功");
    EXPECT_TRUE(popped(screen));
}

TEST_F(LookShareTest, ThePostCarriesThePictureOfTheCardOrTheDefaultPictureWithoutOne) {
    auto screen = shareWithStoredAuthorization(true);
    auto card = driver->outlet(*screen, "m_view_content");
    ASSERT_TRUE(screen->shareImage().has_value());
    EXPECT_EQ(screen->shareImage()->width(), static_cast<int>(card->frame().width() * 2));
    auto picture = gfx::Image::decode(sentParts(posts().back()).back().data);
    EXPECT_EQ(picture.width(), screen->shareImage()->width());
    EXPECT_EQ(picture.height(), screen->shareImage()->height());

    ui::AlertView::removeAllVisible();
    card->setFrame({card->frame().origin, {0, 0}});
    tapShare(*screen);
    EXPECT_FALSE(screen->shareImage().has_value());
    auto fallback = sentParts(posts().back()).back();
    EXPECT_EQ(fallback.name, "pic");
    EXPECT_EQ(fallback.fileName, "pic.jpg");
    EXPECT_EQ(gfx::Image::decode(fallback.data).width(), 600) << "wl_default.jpg";
    EXPECT_TRUE(std::ranges::any_of(logged, [](const auto& line) {
        return line.starts_with("UIGraphicsGetCurrentContext is nil. You may have a UIView (View)");
    }));
}

TEST_F(LookShareTest, ShareTypeTwoAsTextPostsToTencentItsFieldsInOrderWithTheStoredTokenAndOpenid) {
    storeAuthorization(false, "TX-TOKEN-1");
    tapShare(*open(content("2")));
    auto sent = posts();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].url, "https://open.tencent.test/api/t/add_pic?access_token=TX-TOKEN-1");
    auto parts = sentParts(sent[0]);
    std::vector<std::pair<std::string, std::string>> fields;
    for (const auto& part : parts)
        fields.emplace_back(part.name, part.fileName.empty() ? part.data : part.fileName);
    EXPECT_EQ(fields, (std::vector<std::pair<std::string, std::string>>{{"oauth_version", "2.a"},
                                                                        {"scope", "all"},
                                                                        {"oauth_consumer_key", tencentAppKey},
                                                                        {"openid", "OPENID7"},
                                                                        {"clientip", clientAddress},
                                                                        {"content", shareText},
                                                                        {"format", "json"},
                                                                        {"pic", "pic.jpg"}}));
    EXPECT_EQ(eventLabels(), (std::vector<std::string>{"Share - Tencent Weibo"}));
}

// How a Weibo reply ends the share.
struct ReplyCase {
    const char* name;
    bool isSina;
    int status;
    const char* body;
    const char* alert;
    bool popped;
};

class LookShareReplyTest : public LookShareTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(LookShareReplyTest, OnlyA2xxObjectWithoutTheNetworksErrorIsASuccess) {
    const auto& row = GetParam();
    transport->respond(row.isSina ? "statuses/upload.json" : "api/t/add_pic", reply(row.status, row.body));
    auto screen = shareWithStoredAuthorization(row.isSina);
    EXPECT_EQ(alertText(), std::string("温馨提示/") + row.alert);
    EXPECT_TRUE(shareButton(*screen)->isEnabled());
    EXPECT_EQ(popped(screen), row.popped);
    // The log names the status and the network's code, never the body.
    std::string log;
    for (const auto& line : logged)
        log += line + "\n";
    EXPECT_NE(log.find("HTTP " + std::to_string(row.status)), std::string::npos) << log;
    EXPECT_EQ(log.find("小雅"), std::string::npos) << log;
    EXPECT_EQ(log.find("TOKEN-1"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Replies, LookShareReplyTest,
    ::testing::Values(
        ReplyCase{"sinaPosted", true, 200, R"({"id":1,"user":{"screen_name":"小雅"}})", "分享成功", true},
        ReplyCase{"sinaErrorCode", true, 400, R"({"error":"repeated weibo text 小雅","error_code":20019})",
                  "repeated weibo text 小雅", false},
        ReplyCase{"sinaErrorCodeWith200", true, 200, R"({"error":"user limit","error_code":20016})",
                  "user limit", false},
        ReplyCase{"sinaStaleToken", true, 401, R"({"error":"expired_token","error_code":21327})",
                  "expired_token", false},
        ReplyCase{"tencentErrcodeZero", false, 200,
                  R"({"errcode":0,"msg":"ok","ret":0,"data":{"nick":"小雅"}})", "分享成功", true},
        ReplyCase{"tencentErrcode", false, 200, R"({"errcode":37,"msg":"access token refused","ret":3})",
                  "access token refused", false},
        ReplyCase{"tencentWithoutErrcode", false, 200, R"({"data":{"nick":"小雅"}})",
                  "网络连接失败，请稍后再试", false},
        ReplyCase{"notJSON", true, 200, "<html>小雅</html>", "网络连接失败，请稍后再试", false},
        ReplyCase{"serverError", false, 500, "Internal Server Error 小雅", "网络连接异常，请稍后再试", false},
        ReplyCase{"serverErrorObject", true, 502, R"({"message":"小雅"})", "网络连接异常，请稍后再试",
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LookShareTest, APostWithoutAReplyEnablesTheButtonAndShowsNothing) {
    transport->failWith("statuses/upload.json", net::HttpError::NoConnection);
    auto screen = shareWithStoredAuthorization(true);
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
    EXPECT_TRUE(shareButton(*screen)->isEnabled());
    EXPECT_FALSE(popped(screen));
}

TEST_F(LookShareTest, LeavingTheScreenDropsAPostInFlightSilently) {
    storeAuthorization(true, "SINA-TOKEN-1");
    transport->respond("statuses/upload.json", reply(200, R"({"id":1})"));
    auto screen = open(content(1));
    // The button's action, without the turn of the loop that a tap ends with: the post is still on its way.
    shareButton(*screen)->sendActionsForControlEvents(ui::TouchUpInside);
    ASSERT_NE(screen->req(), nullptr);
    navigation->popViewController(false);
    loop().runUntilIdle();
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
    EXPECT_EQ(navigation->topViewController(), home);
}

TEST_F(LookShareTest, ClosingTheAuthorizationViewLetsTheButtonBePressedAgain) {
    auto screen = open(content(2));
    tapShare(*screen);
    auto view = screen->tencentView();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->window(), nullptr);
    EXPECT_FALSE(shareButton(*screen)->isEnabled());
    ASSERT_TRUE(driver->tap(view->closeButton()));
    loop().runUntilIdle();
    EXPECT_EQ(view->window(), nullptr);
    EXPECT_TRUE(shareButton(*screen)->isEnabled());
    EXPECT_TRUE(posts().empty());
}

TEST_F(LookShareTest, AnAuthorizationPageThatCannotBeReachedIsClosedWithTheConnectionFailure) {
    transport->failWith("oauth2/authorize", net::HttpError::NoConnection);
    for (int shareType : {1, 2}) {
        SCOPED_TRACE(shareType);
        auto screen = open(content(shareType));
        tapShare(*screen);
        loop().runUntilIdle();
        std::shared_ptr<WeiboAuthorizeView> view = screen->sinaView();
        if (shareType == 2)
            view = screen->tencentView();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->window(), nullptr) << "the blank page is closed";
        EXPECT_EQ(alertText(), "温馨提示/网络连接失败，请稍后再试");
        ASSERT_TRUE(testing_support::UiDriver::pressAlertButton("确定"));
        driver->advance(1);
        EXPECT_TRUE(shareButton(*screen)->isEnabled());
        EXPECT_TRUE(posts().empty());
        navigation->popViewController(false);
    }
}

TEST_F(LookShareTest, WeChatGetsAWebPageMessageForTheFriendOrTheMomentsAndTheScreenStays) {
    struct Case {
        const char* name;
        int shareType;
        const char* downloadURL;
        const char* title;
        int scene;
        const char* page;
        const char* label;
    };
    const Case cases[] = {
        {"friend", 3, nullptr, "精彩分享", 0, "http://school.test/mobile.ashx", "Share - WeChat Friend"},
        {"moments", 4, nullptr, shareText, 1, "http://school.test/mobile.ashx", "Share - WeChat Moments"},
        {"friendOnceADownloadIsKnown", 3, "http://dl.school.test/app", "精彩分享", 0,
         "http://dl.school.test/app", "Share - WeChat Friend"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        services::ServiceRecorder::shared().clear();
        BRVDataInterface::setCommonParam("AppDownloadURL",
                                         row.downloadURL ? core::Value(row.downloadURL) : core::Value());
        auto screen = open(content(row.shareType));
        tapShare(*screen);
        auto messages = weChatMessages();
        ASSERT_EQ(messages.size(), 1u);
        const auto& message = messages[0].arguments;
        EXPECT_EQ(message.get("title").description(), row.title);
        EXPECT_EQ(message.get("description").description(), shareText);
        EXPECT_EQ(message.get("scene").intValue(), row.scene);
        EXPECT_EQ(message.get("webpageUrl").description(), row.page);
        EXPECT_FALSE(message.get("textMode").boolValue());
        EXPECT_GT(message.get("thumbnailBytes").intValue(), 0);
        EXPECT_EQ(eventLabels(), (std::vector<std::string>{row.label}));
        EXPECT_TRUE(std::ranges::count(logged, "微信调用成功"));
        EXPECT_FALSE(shareButton(*screen)->isEnabled());
        EXPECT_EQ(navigation->topViewController(), screen);
        pop();
    }
}

TEST_F(LookShareTest, WeChatNotInstalledIsToldAndARefusedMessageShowsNothing) {
    services::WeChatClient::shared().setInstalled(false);
    auto screen = open(content(4));
    tapShare(*screen);
    EXPECT_EQ(alertText(), "温馨提示/您的手机还没安装微信");
    EXPECT_TRUE(weChatMessages().empty());
    EXPECT_FALSE(shareButton(*screen)->isEnabled());
    pop();

    ui::AlertView::removeAllVisible();
    services::WeChatClient::shared().reset(); // installed, but the app never registered: the send is refused
    screen = open(content(3));
    tapShare(*screen);
    EXPECT_EQ(weChatMessages().size(), 1u);
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
    EXPECT_TRUE(eventLabels().empty());
}

} // namespace
