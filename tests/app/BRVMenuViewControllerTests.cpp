/*
 * Tests for the drawer's left menu, driven through a screen harness with a fake transport.
 * MenuTest builds the menu beside a plain centre screen, launches a quiet app delegate and hands
 * it the harness drawer, so shell links made from the delegate act on the drawer the tests
 * inspect. Tests sign in by storing a token and member data, open the menu, run the loop, then
 * check outlets, recorded requests, analytics events, alerts and the top screen. Stored user data
 * and common params outlive a loop row, so rows that loop reset them first. The Renren client and
 * position service are shared singletons and are reset around each test.
 */
#include "app/composition/BRVMenuViewController.h"
#include "app/composition/BRVShellLinks.h"
#include "events/EventsClasses.h"
#include "looks/BRVNewCosmeticViewController.h"
#include "looks/LooksClasses.h"
#include "member/MemberClasses.h"
#include "member/OauthUtility.h"
#include "platform/core/Application.h"
#include "platform/core/Device.h"
#include "platform/core/SecureStore.h"
#include "platform/services/location/PositionService.h"
#include "platform/services/recorder/ServiceRecorder.h"
#include "platform/services/social/RenrenClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Window.h"
#include "server/data/BRVMemberData.h"
#include "server/status/BRVStatusUtility.h"
#include "shell/BRVNavigationController.h"
#include "shell/RouteSteps.h"
#include "tests/app/QuietAppDelegate.h"
#include "tests/support/RecordedEvents.h"
#include "tests/support/RenrenLoginPage.h"
#include "tests/support/ScreenHarness.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

using testing_support::reply;

// Matched as a substring of request URLs, both by requestCount and by the transport's canned
// replies.
constexpr const char* notificationPath = "GetMyQuestionNotification";

// A bare screen whose class name shows that a tap left the centre as it was.
class CentreScreen : public BRVBaseViewController {
public:
    std::string className() const override { return "CentreScreen"; }
};

// The menu on the left of the app delegate's drawer, a plain screen in the centre, on the screen harness.
class MenuTest : public testing_support::ScreenTest {
protected:
    // The delegate is launched first and only then given the harness drawer, which show has
    // already set up with the menu on its left.
    void SetUp() override {
        ScreenTest::SetUp();
        registerLooksClasses();
        registerEventsClasses();
        registerMemberClasses();
        services::RenrenClient::shared().reset();
        menu = std::make_shared<BRVMenuViewController>();
        show(std::make_shared<CentreScreen>(), menu);
        delegate = std::make_shared<testing_support::QuietAppDelegate>();
        core::Application::launch(delegate);
        delegate->setM_viewCtrl_drawer(drawer);
    }
    // The menu and delegate are released before the base teardown, and the singletons a test may
    // change (a Renren login, a null position source) are reset so the next test starts clean.
    void TearDown() override {
        menu.reset();
        delegate.reset();
        services::RenrenClient::shared().reset();
        services::PositionService::shared().reset();
        ScreenTest::TearDown();
    }

    // Stores "member-token" and member 7 named 琳琳; the nickname label and the logout body checks
    // compare against exactly these values.
    static void signIn() {
        holdToken("member-token");
        auto member = std::make_shared<BRVMemberData>();
        member->mid = 7;
        member->mnikename = "琳琳";
        BRVStatusUtility::saveUserData(member);
    }
    // Opens the drawer's menu side without running the loop.
    void openMenu() { drawer->openDrawerSide(ui::DrawerSide::Left, false); }
    // Closes without animation, so the loop must still run for any effects.
    void closeMenu() { drawer->closeDrawer(false); }

    // Null when the menu's view has no subview with that tag.
    std::shared_ptr<ui::View> entry(int tag) const { return menu->view()->viewWithTag(tag); }
    // An empty string when there is no top screen, so EXPECT_EQ compares a name rather than
    // dereferencing null.
    std::string topScreenClass() const {
        auto top = topScreen();
        return top ? top->className() : "";
    }
    // Checks only the outlet's own hidden flag, not whether a parent view hides it.
    bool shown(const char* name) const { return !outlet(*menu, name)->isHidden(); }
    // Counts every recorded request whose URL contains path anywhere, so a longer URL containing
    // the same fragment is counted too.
    int requestCount(std::string_view path) const {
        int count = 0;
        for (const auto& order : transport->requests())
            count += order.url.find(path) != std::string::npos;
        return count;
    }

    std::shared_ptr<BRVMenuViewController> menu;
    std::shared_ptr<BRVAppDelegate> delegate;
};

// No canned reply is set for the count, and none is asked for: a visitor's menu makes no count
// request.
TEST_F(MenuTest, AVisitorSeesTheVisitorPanelAndNoCountIsRequested) {
    openMenu();
    loop().runUntilIdle();
    EXPECT_TRUE(shown("m_view_userNotLogin"));
    EXPECT_FALSE(shown("m_view_userHasLogin"));
    EXPECT_EQ(requestCount(notificationPath), 0);
}

// The stored count 3 is on screen straight after opening, before the loop runs; once the fetched
// "0" arrives the badge is hidden rather than showing zero.
TEST_F(MenuTest, AMemberSeesTheNicknameAndTheStoredCountUntilTheFreshOneArrives) {
    signIn();
    BRVDataInterface::setCommonParam("NotificationNumber", 3);
    transport->respond(notificationPath, reply(200, "0"));
    openMenu();
    EXPECT_FALSE(shown("m_view_userNotLogin"));
    EXPECT_TRUE(shown("m_view_userHasLogin"));
    EXPECT_EQ(shownText(*menu, "m_label_userName"), "琳琳");
    EXPECT_TRUE(shown("m_btn_notificationNumber"));
    EXPECT_EQ(shownText(*menu, "m_btn_notificationNumber"), "3");
    loop().runUntilIdle();
    EXPECT_EQ(requestCount(notificationPath), 1);
    EXPECT_FALSE(shown("m_btn_notificationNumber"));
}

// The first opening stores 3; the second opening's request is held until the menu has closed, and
// its late "0" must not replace the 3.
TEST_F(MenuTest, ACountThatArrivesAfterTheMenuClosedIsNotShown) {
    signIn();
    transport->respond(notificationPath, reply(200, "3"));
    openMenu();
    loop().runUntilIdle();
    closeMenu();
    loop().runUntilIdle();
    transport->hold(notificationPath);
    openMenu();
    loop().runUntilIdle();
    closeMenu();
    loop().runUntilIdle();
    // Exactly one held request proves the second opening asked again.
    ASSERT_EQ(transport->heldRequests().size(), 1u);
    transport->answerHeld(0, reply(200, "0"));
    loop().runUntilIdle();
    EXPECT_TRUE(shown("m_btn_notificationNumber"));
    EXPECT_EQ(shownText(*menu, "m_btn_notificationNumber"), "3");
}

// refreshMenu switches the panels both ways without the menu being reopened.
TEST_F(MenuTest, RefreshFollowsTheLoginStateThroughTheShellLinks) {
    openMenu();
    loop().runUntilIdle();
    signIn();
    BRVShellLinks(delegate).refreshMenu();
    EXPECT_TRUE(shown("m_view_userHasLogin"));
    EXPECT_EQ(shownText(*menu, "m_label_userName"), "琳琳");
    BRVStatusUtility::removeUserData();
    BRVShellLinks(delegate).refreshMenu();
    EXPECT_TRUE(shown("m_view_userNotLogin"));
}

// One menu entry: its tag, whether a member is signed in before the tap, the analytics label
// expected, and the class of the screen expected on top.
struct EntryCase {
    int tag;
    bool member;
    const char* label;
    const char* screen;
};

// Each row puts a fresh CentreScreen in the centre and sets the login state before opening the
// menu; the recorder is cleared just before the tap, so only that tap's events are compared.
TEST_F(MenuTest, EachEntrySendsItsEventToBothTablesThenOpensItsScreen) {
    // The road shows look for a position that is not there.
    services::PositionService::shared().setSystemSource(nullptr);
    // Destinations whose screens are not in the app keep the current centre.
    const EntryCase cases[] = {
        {BRVMenuViewController::Favourites, false, "收藏", "BRVLikeViewController"},
        {BRVMenuViewController::Home, false, "最新妆艺", "BRVNewCosmeticViewController"},
        {BRVMenuViewController::Scan, false, "扫描产品", "BRVProductScanViewController"},
        {BRVMenuViewController::Login, false, "登录", "BRVLoginViewController"},
        {BRVMenuViewController::Registration, false, "立即注册", "BRVRegisterViewController"},
        {BRVMenuViewController::PersonalCentre, true, "个人中心", "BRVPersonalCenterViewController"},
        {BRVMenuViewController::RoadShows, false, "预约学妆艺", "BRVRoadShowListViewController"},
        {BRVMenuViewController::Promotions, false, "妆艺优惠", "BRVPromotionListViewController"},
        {BRVMenuViewController::StoreLocator, false, "专柜查询", "BRVShopSearchViewController"},
    };
    // The member's menu asks for the notification count as it opens.
    transport->respond(notificationPath, reply(200, "0"));
    // Answered with the id and nickname that signIn stores, so a member detail fetch agrees with
    // the stored member.
    transport->respond("MobileMemberApi/GetDetail", reply(200, R"({"ID": 7, "NickName": "琳琳"})"));
    for (const auto& row : cases) {
        SCOPED_TRACE(row.tag);
        drawer->setCenterViewController(BRVNavigationController::withRoot(std::make_shared<CentreScreen>()),
                                        false);
        loop().runUntilIdle();
        if (row.member)
            signIn();
        else
            BRVStatusUtility::removeUserData();
        openMenu();
        loop().runUntilIdle();
        services::ServiceRecorder::shared().clear();
        ASSERT_TRUE(driver->tap(entry(row.tag)));
        driver->advance(1);
        // The menu's events come first; the opened screen may report its own after them.
        auto sent = testing_support::recordedAnalyticsEvents();
        // Keeps at most the first two events: a third reported by the opened screen is dropped,
        // while fewer than two makes the comparison fail.
        sent.resize(std::min<size_t>(sent.size(), 2));
        EXPECT_EQ(sent, (std::vector<std::string>{std::string("GA:") + row.label,
                                                  std::string("InMobi:") + row.label}));
        EXPECT_EQ(topScreenClass(), row.screen);
        // Alerts from this row's screen are removed so they cannot cover the next row's tap.
        ui::AlertView::removeAllVisible();
    }
}

// openLogin sets the centre to login; openRegistrationFromMenu, with the menu open, shows
// registration and closes the drawer. logOutFromMenu then sends one Logout request and signs out,
// and autoPageToPersonalCenterViewController still brings up the personal centre afterwards.
TEST_F(MenuTest, TheLinksOpenLoginAsTheCentreAndHaveTheMenuOpenRegistrationAndLogOut) {
    BRVShellLinks links(delegate);
    links.openLogin();
    driver->advance(1);
    EXPECT_EQ(topScreenClass(), "BRVLoginViewController");
    openMenu();
    driver->advance(1);
    links.openRegistrationFromMenu();
    driver->advance(1);
    EXPECT_EQ(topScreenClass(), "BRVRegisterViewController");
    EXPECT_EQ(drawer->openSide(), ui::DrawerSide::None);

    signIn();
    transport->respond("Logout", reply(200, ""));
    links.logOutFromMenu();
    loop().runUntilIdle();
    EXPECT_EQ(requestCount("Logout"), 1);
    EXPECT_FALSE(BRVStatusUtility::isUserLogin());
    menu->autoPageToPersonalCenterViewController();
    driver->advance(1);
    EXPECT_EQ(topScreenClass(), "BRVPersonalCenterViewController");
}

// The relative luminance of an sRGB colour, as contrast ratios are reckoned.
double luminance(double red, double green, double blue) {
    // Channels at or below 0.04045 are scaled linearly, the rest by the 2.4 power curve; for
    // example 0.5 becomes (0.555 / 1.055)^2.4 ≈ 0.214. The weights sum to 1, so white gives 1.
    auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(red) + 0.7152 * linear(green) + 0.0722 * linear(blue);
}

double luminanceOfPixel(std::uint32_t rgba) {
    // Red is the highest byte and alpha, the lowest, is ignored; 0xFF0000FF gives channels 1, 0, 0
    // and so luminance 0.2126.
    auto channel = [rgba](int shift) { return ((rgba >> shift) & 0xff) / 255.0; };
    return luminance(channel(24), channel(16), channel(8));
}

// The titles a visitor sees (the grey entries) and the one a member sees (the logout link) against the menu
// drawn without them.
TEST_F(MenuTest, TheMenuTitlesStandOutFromTheDrawnMenuByAtLeastFourAndAHalfToOne) {
    // Both modes are 640 pixels wide, so at scale 2 the window is 320 points wide and 568 or 480
    // points tall.
    constexpr double scale = 2;
    transport->respond(notificationPath, reply(200, "0"));
    for (auto mode : {core::PixelSize{640, 1136}, core::PixelSize{640, 960}}) {
        for (bool member : {false, true}) {
            SCOPED_TRACE(std::to_string(mode.height) + (member ? " member" : " visitor"));
            BRVStatusUtility::removeUserData();
            if (member)
                signIn();
            core::Device::setScreenMode(mode);
            auto shown = std::make_shared<BRVMenuViewController>();
            auto screen = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, mode.height / scale});
            screen->setRootViewController(shown);
            screen->makeKeyAndVisible();
            loop().runUntilIdle();
            screen->layoutIfNeeded();
            std::vector<std::shared_ptr<ui::Button>> buttons;
            if (member)
                buttons.push_back(outlet<ui::Button>(*shown, "logoutBtn"));
            // A visitor's grey entries are the six tagged buttons; a member is checked only on the
            // logout link. Every visitor entry must use the grey title colour.
            for (int tag : member ? std::vector<int>{} : std::vector<int>{2, 1, 3, 7, 8, 9}) {
                buttons.push_back(std::dynamic_pointer_cast<ui::Button>(shown->view()->viewWithTag(tag)));
                ASSERT_TRUE(buttons.back()) << tag;
                EXPECT_EQ(buttons.back()->currentTitleColor(), BRVStatusUtility::getTextColor_B8B8B8());
            }
            // Where each title's text goes, then the menu drawn without the titles: what shows under them.
            struct Title {
                std::string text;
                ui::Color color;
                ui::Rect rect;
            };
            std::vector<Title> titles;
            for (const auto& button : buttons) {
                ASSERT_FALSE(button->isHidden());
                auto label = button->titleLabel();
                // Sizing against the label's width with zero height gives the text's own extent;
                // the text is placed at the label's left, centred vertically, and converted to
                // window coordinates.
                auto text = label->sizeThatFits({label->bounds().width(), 0});
                ui::Rect placed{0, (label->bounds().height() - text.height) / 2, text.width, text.height};
                titles.push_back({button->currentTitle(), button->currentTitleColor(),
                                  label->convertRectTo(placed, nullptr)});
                // The link is its title and underline alone; an entry's button draws its background.
                if (member)
                    button->setHidden(true);
                else
                    label->setHidden(true);
            }
            // A visible alert would be drawn over the menu and change the pixels sampled.
            ASSERT_TRUE(ui::AlertView::visibleAlerts().empty());
            auto drawn = ui::Renderer(scale).render(*screen);
            for (const auto& title : titles) {
                // Scans every rendered pixel under the title and keeps the lightest, the worst
                // case for light text. With ink luminance 0.5, a ratio of at least 4.5 needs the
                // lightest pixel at or below 0.55 / 4.5 − 0.05 ≈ 0.072.
                double lightest = 0;
                for (int y = int(title.rect.minY() * scale); y < int(title.rect.maxY() * scale); ++y)
                    for (int x = int(title.rect.minX() * scale); x < int(title.rect.maxX() * scale); ++x)
                        lightest = std::max(lightest, luminanceOfPixel(drawn.pixelAt(x, y)));
                double ink = luminance(title.color.red, title.color.green, title.color.blue);
                EXPECT_GE((ink + 0.05) / (lightest + 0.05), 4.5) << title.text;
            }
        }
    }
    // Restores the 1136 mode so later tests do not run on the 960 screen.
    core::Device::setScreenMode(core::PixelSize{640, 1136});
}

// Tag 10 is passed straight to the handler: it records no events and leaves the centre unchanged.
TEST_F(MenuTest, OtherTagsDoNothing) {
    auto stranger = std::make_shared<ui::Button>();
    stranger->setTag(10);
    menu->onButtonActionMenu(stranger);
    EXPECT_TRUE(testing_support::recordedAnalyticsEvents().empty());
    EXPECT_EQ(topScreenClass(), "CentreScreen");
}

// One logout outcome: trace name, Logout reply status, device token stored beforehand (none for
// the 401 row), and whether the member ends signed out.
struct LogoutCase {
    const char* name;
    int status;
    std::optional<std::string> deviceToken;
    bool signsOut;
};

// 200, 401 and 403 all sign out: Sina, Tencent and Renren logins are cleared, the token becomes
// "anon-1", a success alert shows and the new cosmetic screen is opened. A 500 leaves everything
// in place.
TEST_F(MenuTest, LogoutSignsOutWhenTheServerAgreesOrNoLongerKnowsTheSession) {
    const LogoutCase cases[] = {
        {"200", 200, "dt9", true},
        {"401", 401, std::nullopt, true},
        {"403", 403, "dt9", true},
        {"500 keeps the member", 500, "dt9", false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // A fresh transport per row, so earlier rows' requests are neither counted nor searched.
        transport = testing_support::FakeTransport::install();
        transport->respond("Logout", reply(row.status, ""));
        transport->respond("Authorization", reply(200, "\"anon-1\""));
        transport->respond(notificationPath, reply(200, "0"));
        ui::AlertView::removeAllVisible();
        drawer->setCenterViewController(BRVNavigationController::withRoot(std::make_shared<CentreScreen>()),
                                        false);
        loop().runUntilIdle();
        signIn();
        // An empty value stands for no device token, and the logout body then carries only the
        // token.
        BRVDataInterface::setCommonParam("deviceToken",
                                         row.deviceToken ? core::Value(*row.deviceToken) : core::Value());
        OauthUtility::storeAuthData(true, {{OauthUtility::sinaAccessTokenKey, "sina"}});
        OauthUtility::storeAuthData(false, {{OauthUtility::tencentAccessTokenKey, "tencent"}});
        transport->respond("oauth/token", reply(200, R"({"access_token":"rr","user":{"id":42}})"));
        testing_support::RenrenLoginPage::serve(*transport);
        auto& renren = services::RenrenClient::shared();
        // The Renren login completes through the served login page before the loop runs, so each
        // row starts signed in to all three services.
        renren.login({});
        ASSERT_TRUE(testing_support::RenrenLoginPage::signIn());
        loop().runUntilIdle();
        ASSERT_TRUE(renren.isLoggedIn());
        openMenu();
        loop().runUntilIdle();

        ASSERT_TRUE(driver->tapText("退出登录"));
        driver->advance(1);

        auto requests = transport->requests();
        ASSERT_GE(requests.size(), 1u);
        auto logout = std::find_if(requests.begin(), requests.end(), [](const auto& order) {
            return order.url.find("Logout") != std::string::npos;
        });
        ASSERT_NE(logout, requests.end());
        EXPECT_EQ(logout->body,
                  row.deviceToken ? "deviceToken=dt9&token=member-token" : "token=member-token");
        // The token request follows the logout, and only after a sign-out.
        EXPECT_EQ(requestCount("Authorization"), row.signsOut ? 1 : 0);
        if (row.signsOut) {
            // The search starts at the logout request, so the token request must come after it.
            auto token = std::find_if(logout, requests.end(), [](const auto& order) {
                return order.url.find("Authorization") != std::string::npos;
            });
            EXPECT_NE(token, requests.end());
        }
        EXPECT_EQ(BRVStatusUtility::isUserLogin(), !row.signsOut);
        EXPECT_EQ(shown("m_view_userNotLogin"), row.signsOut);
        EXPECT_EQ(OauthUtility::authData(true).has_value(), !row.signsOut);
        EXPECT_EQ(OauthUtility::authData(false).has_value(), !row.signsOut);
        EXPECT_EQ(renren.isLoggedIn(), !row.signsOut);
        if (row.signsOut) {
            EXPECT_EQ(*BRVDataInterface::commonParam("token").text(), "anon-1");
            EXPECT_EQ(alerts(), std::vector<std::string>{"提示/登出成功"});
            EXPECT_EQ(topScreenClass(), "BRVNewCosmeticViewController");
        } else {
            EXPECT_EQ(*BRVDataInterface::commonParam("token").text(), "member-token");
            EXPECT_EQ(topScreenClass(), "CentreScreen");
        }
        // Reset so the next row's Renren login starts from a signed-out client.
        renren.reset();
    }
}

// With the host unreachable, the tap sends no Logout request, and the member, the panel and the
// centre screen all stay as they were.
TEST_F(MenuTest, ALogoutWithoutNetworkChangesNothing) {
    transport->respond(notificationPath, reply(200, "0"));
    signIn();
    openMenu();
    loop().runUntilIdle();
    links->hostReachable = false;
    ASSERT_TRUE(driver->tapText("退出登录"));
    driver->advance(1);
    EXPECT_EQ(requestCount("Logout"), 0);
    EXPECT_TRUE(BRVStatusUtility::isUserLogin());
    EXPECT_TRUE(shown("m_view_userHasLogin"));
    EXPECT_EQ(topScreenClass(), "CentreScreen");
}

// A 500 on token renewal still leaves the member signed out but keeps "member-token" as the token,
// and only the network error alert is visible.
TEST_F(MenuTest, AFailedTokenRenewalAfterALogoutShowsNothingFromTheMenu) {
    transport->respond("Logout", reply(200, ""));
    transport->respond("Authorization", reply(500, ""));
    transport->respond(notificationPath, reply(200, "0"));
    signIn();
    openMenu();
    loop().runUntilIdle();
    ASSERT_TRUE(driver->tapText("退出登录"));
    driver->advance(1);
    EXPECT_FALSE(BRVStatusUtility::isUserLogin());
    EXPECT_EQ(*BRVDataInterface::commonParam("token").text(), "member-token");
    // The token request's own alert stands alone: the menu's outcome alert waits behind it.
    EXPECT_EQ(alerts(), std::vector<std::string>{"温馨提示/网络连接异常，请稍后再试"});
}

} // namespace
