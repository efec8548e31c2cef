#include "looks/BRVCosmeticDetailViewController.h"
#include "looks/BRVNewCosmeticViewController.h"
#include "member/BRVShareViewController.h"
#include "member/OauthUtility.h"
#include "platform/graphics/Image.h"
#include "platform/services/social/WeChatClient.h"
#include "platform/ui/Carousel.h"
#include "tests/integration/SocialJourneyFixture.h"

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// The look share is reached from a look's detail by touch.
class ShareJourneyTest : public testing_support::SocialJourneyTest {
protected:
    // Launches the app, lets the opening video end and opens the front look's detail by a tap.
    std::shared_ptr<BRVCosmeticDetailViewController> openDetail() {
        launchToHome();
        auto home = top<BRVNewCosmeticViewController>();
        auto carousel =
            home ? std::dynamic_pointer_cast<ui::Carousel>(driver->outlet(*home, "m_icarousel")) : nullptr;
        EXPECT_TRUE(carousel && waitUntil("home's looks", [&] { return carousel->numberOfItems() > 1; }));
        if (!carousel)
            return nullptr;
        EXPECT_TRUE(driver->tap(carousel->itemViewAtIndex(carousel->currentItemIndex())));
        driver->advance(1);
        auto detail = top<BRVCosmeticDetailViewController>();
        auto steps = detail ? std::dynamic_pointer_cast<ui::Carousel>(driver->outlet(*detail, "m_iCarousel"))
                            : nullptr;
        EXPECT_TRUE(steps && waitUntil("the look's steps", [&] { return steps->numberOfItems() > 1; }));
        return detail;
    }

    // A target of the detail's share menu, then the share button of the screen it opens.
    std::shared_ptr<BRVShareViewController> shareFromDetail(BRVCosmeticDetailViewController& detail,
                                                            int target) {
        EXPECT_TRUE(driver->tap(driver->outlet(detail, "m_view_shareType")->viewWithTag(target)));
        driver->advance(1);
        auto screen = top<BRVShareViewController>();
        EXPECT_NE(screen, nullptr) << driver->dump();
        if (!screen)
            return nullptr;
        checkScreen("share screen");
        EXPECT_TRUE(driver->tap(driver->outlet(*screen, "m_btn_share")));
        return screen;
    }

    // Waits for "分享成功" after the sign-in and the post, answers it and is back on the detail.
    void expectPosted(const std::shared_ptr<BRVCosmeticDetailViewController>& detail) {
        EXPECT_TRUE(
            waitUntil("the answer to the post", [] { return !ui::AlertView::visibleAlerts().empty(); }));
        auto alerts = ui::AlertView::visibleAlerts();
        ASSERT_FALSE(alerts.empty());
        EXPECT_EQ(alerts.back()->message(), "分享成功");
        EXPECT_TRUE(driver->pressAlertButton("确定"));
        driver->advance(1);
        EXPECT_EQ(top<BRVCosmeticDetailViewController>(), detail);
    }

    static Fields fieldsOf(const standin::SocialPost& post) {
        Fields fields;
        for (const auto& part : post.parts)
            fields.emplace_back(part.name, part.fileName.empty() ? part.data : part.contentType);
        return fields;
    }
};

TEST_F(ShareJourneyTest, ALookGoesToSinaAfterSigningInThenToTencentAndToBothWeChatScenes) {
    auto detail = openDetail();
    ASSERT_NE(detail, nullptr);
    std::string shareText = detail->shareContentDict(1)->get("content").description();
    // The bar's share button opens the menu of targets, which stays open.
    ASSERT_TRUE(
        driver->tap(detail->navigationItem()->rightBarButtonItem()->customView()->subviews().front()));
    driver->advance(1);

    // Sina: no authorization yet, so the sign-in page comes first; the member signs in on it and the
    // stand-in hands the token back.
    auto sina = shareFromDetail(*detail, 1);
    ASSERT_NE(sina, nullptr);
    ASSERT_TRUE(waitUntil("the Sina authorization view", [&] { return sina->sinaView() != nullptr; }));
    signInOnThePage(standin::Network::Sina);
    expectPosted(detail);
    EXPECT_TRUE(OauthUtility::isAuthValid(true));

    auto tencent = shareFromDetail(*detail, 2);
    ASSERT_NE(tencent, nullptr);
    signInOnThePage(standin::Network::Tencent);
    expectPosted(detail);
    EXPECT_NE(tencent->tencentView(), nullptr) << "Tencent signed in first too";

    // The stand-in keeps both posts with their fields in the order sent and the card's picture.
    auto posts = server->state().social.posts();
    ASSERT_EQ(posts.size(), 2u);
    const auto& tencentPost = posts[0];
    const auto& sinaPost = posts[1];
    EXPECT_EQ(sinaPost.network, standin::Network::Sina);
    EXPECT_EQ(fieldsOf(sinaPost), (Fields{{"status", shareText}, {"pic", "image/jpeg"}}));
    EXPECT_EQ(tencentPost.network, standin::Network::Tencent);
    EXPECT_EQ(fieldsOf(tencentPost),
              (Fields{{"oauth_version", "2.a"},
                      {"scope", "all"},
                      {"oauth_consumer_key", tencentAppKey},
                      {"openid", standin::SocialNetworks::account(standin::Network::Tencent).id},
                      {"clientip", clientAddress},
                      {"content", shareText},
                      {"format", "json"},
                      {"pic", "image/jpeg"}}));
    for (const auto& post : posts) {
        auto picture = gfx::Image::decode(post.part("pic")->data);
        EXPECT_EQ(picture.width(), 2 * 290) << "the card at the screen's scale";
    }

    // WeChat: a friend message, then Moments; the screens stay until the back strip.
    for (int target : {3, 4}) {
        auto screen = shareFromDetail(*detail, target);
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(driver->tap(screen->view()->viewWithTag(BRVBaseViewController::backButtonTag)));
        driver->advance(1);
    }
    std::vector<int> scenes;
    for (const auto& call : services::ServiceRecorder::shared().calls(services::WeChatClient::clientName))
        if (call.operation == "sendRequest" && call.arguments.get("accepted").boolValue())
            scenes.push_back(call.arguments.get("scene").intValue());
    EXPECT_EQ(scenes, (std::vector<int>{0, 1}));

    auto logged = log();
    for (bool isSina : {true, false}) {
        auto record = OauthUtility::authData(isSina).value_or(core::Dictionary{});
        auto token =
            record.get(isSina ? OauthUtility::sinaAccessTokenKey : OauthUtility::tencentAccessTokenKey)
                .description();
        ASSERT_FALSE(token.empty());
        EXPECT_EQ(logged.find(token), std::string::npos) << "a token was logged";
    }
}

} // namespace
