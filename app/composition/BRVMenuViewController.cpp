/*
 * Drives the drawer's menu screen. Its layout's views and buttons are bound through
 * layoutConnections, and each menu button's tag selects a row of menuEntries that sends two
 * analytics events and opens a screen. On load and at every appearance, the login-dependent views
 * and the nickname are refreshed; a logged-in appearance also shows the cached notification count
 * and asks the server for a fresh one, and the request's delegate is dropped when the screen
 * disappears. Logout first lets a pending member photo finish, then requests logout, and its
 * success clears member and OAuth data and requests a new anonymous token.
 */
#include "app/composition/BRVMenuViewController.h"

#include "app/composition/TokenRequest.h"
#include "member/FormChecks.h"
#include "member/MemberPhotoUploader.h"
#include "member/OauthUtility.h"
#include "platform/core/Log.h"
#include "platform/ui/ImageView.h"
#include "server/engine/BRVDataInterface.h"
#include "server/status/BRVStatusUtility.h"
#include "shell/BRVGAIHelper.h"
#include "shell/BRVInMobiHelper.h"
#include "shell/Go2PageUtility.h"

#include <algorithm>
#include <array>

namespace {

constexpr const char* menuScreenName = "菜单";
constexpr double backgroundWidth = 320;
// The logout button's colour as RGBA components from 0 to 1, fully opaque.
const ui::Color logoutLineColor{0.96, 0.17, 0.49, 1};

// One entry of the menu: its tag, its analytics event in both tables, and its destination. Destinations
// whose screens the app does not have yet send their event only.
struct MenuEntry {
    // Matched against the pressed control's tag in onButtonActionMenu.
    int tag;
    void (*trackGoogle)();
    void (*trackInMobi)();
    // May be null, in which case only the two events are sent; onButtonActionMenu checks it before
    // calling.
    void (*open)(const Go2PageUtility::Caller& caller);
};

using Entry = BRVMenuViewController::Entry;

// One row per tag. Lookup is linear and takes the first match, so a duplicated tag would hide any
// later row.
constexpr std::array<MenuEntry, 9> menuEntries{{
    {Entry::Favourites, BRVGAIHelper::trackClick_myArchive, BRVInMobiHelper::trackClick_myArchive,
     Go2PageUtility::go2LikeViewController},
    {Entry::Home, BRVGAIHelper::trackClick_lookOfTheDay, BRVInMobiHelper::trackClick_lookOfTheDay,
     Go2PageUtility::go2NewCosmeticViewController},
    {Entry::Scan, BRVGAIHelper::trackImpression_productScanner,
     BRVInMobiHelper::trackImpression_productScanner, Go2PageUtility::go2ProductScanViewController},
    {Entry::Login, BRVGAIHelper::trackClick_login, BRVInMobiHelper::trackClick_login,
     Go2PageUtility::go2LoginViewController},
    {Entry::Registration, BRVGAIHelper::trackClick_registerNow, BRVInMobiHelper::trackClick_registerNow,
     Go2PageUtility::go2RegisterViewController},
    {Entry::PersonalCentre, BRVGAIHelper::trackClick_myProfile, BRVInMobiHelper::trackClick_myProfile,
     Go2PageUtility::go2PersonalCenterViewController},
    {Entry::RoadShows, BRVGAIHelper::trackClick_reserve, BRVInMobiHelper::trackClick_reserve,
     Go2PageUtility::go2RoadShowListViewController},
    {Entry::Promotions, BRVGAIHelper::trackClick_promotion, BRVInMobiHelper::trackClick_promotion,
     [](const Go2PageUtility::Caller& caller) {
         // The promotion list opens with an empty second argument, as the store search does below.
         Go2PageUtility::go2PromotionListViewController(caller, {});
     }},
    {Entry::StoreLocator, BRVGAIHelper::trackClick_storeLocator, BRVInMobiHelper::trackClick_storeLocator,
     [](const Go2PageUtility::Caller& caller) {
         Go2PageUtility::go2ShopSearchListViewController(caller, {});
     }},
}};

// Null when no row has the tag, so a button with an unknown tag does nothing at all.
const MenuEntry* entryWithTag(int tag) {
    auto found = std::find_if(menuEntries.begin(), menuEntries.end(),
                              [tag](const MenuEntry& entry) { return entry.tag == tag; });
    return found == menuEntries.end() ? nullptr : &*found;
}

std::string storedNickname() {
    auto member = BRVStatusUtility::userData();
    // Empty when no member data is stored.
    return member ? member->mnikename : std::string();
}

} // namespace

const ui::LayoutConnections& BRVMenuViewController::layoutConnections() const {
    using Menu = BRVMenuViewController;
    // Built once on the first call and shared by every instance; it holds member pointers, so each
    // instance binds its own fields. The action names carry the trailing colon under which the
    // layout names them.
    static const auto table = ui::LayoutConnections()
                                  .outlet("m_view_userHasLogin", &Menu::m_view_userHasLogin)
                                  .outlet("m_view_userNotLogin", &Menu::m_view_userNotLogin)
                                  .outlet("m_label_userName", &Menu::m_label_userName)
                                  .outlet("logoutBtn", &Menu::logoutBtn)
                                  .outlet("m_btn_notificationNumber", &Menu::m_btn_notificationNumber)
                                  .outletCollection("m_btn_shadow", &Menu::m_btn_shadow)
                                  .action<&Menu::onButtonActionMenu>("onButtonActionMenu:")
                                  .action<&Menu::onButtonActionLogout>("onButtonActionLogout:");
    return table;
}

void BRVMenuViewController::viewDidLoad() {
    BRVBaseViewController::viewDidLoad();
    setScreenName(menuScreenName);
    refreshMenuViewController();
    // Every button of the shadow collection gets the same grey title colour for its normal state.
    for (const auto& button : m_btn_shadow)
        button->setTitleColor(BRVStatusUtility::getTextColor_B8B8B8(), ui::StateNormal);
    if (logoutBtn)
        logoutBtn->setColor(logoutLineColor);
    // Made once when the view loads and reused at each appearance; its delegate is attached in
    // viewWillAppear.
    m_action_getNotificationNumber = makeAction<BRVGetNotificationNumberAction>(*this);
}

void BRVMenuViewController::createViewBackgroud() {
    auto content = view();
    // Nothing is added when the background is already a subview of this view. The weak pointer
    // leaves ownership to the view hierarchy.
    auto existing = m_backgroundView.lock();
    if (existing && existing->superview() == content)
        return;
    auto background =
        std::make_shared<ui::ImageView>(ui::Image::named(isTallScreen() ? "menu_bg_i5.jpg" : "common_bg"));
    background->setFrame({0, 0, backgroundWidth, content->bounds().height()});
    background->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight | ui::FlexibleTopMargin);
    // Index 0 places the background behind every other subview.
    content->insertSubview(background, 0);
    m_backgroundView = background;
}

void BRVMenuViewController::viewWillAppear(bool animated) {
    BRVBaseViewController::viewWillAppear(animated);
    refreshMenuViewController();
    // When logged out, no count is shown and none is requested.
    if (!BRVStatusUtility::isUserLogin())
        return;
    showNotificationNumber();
    // The delegate is set again at each appearance because viewDidDisappear clears it, so an
    // answer arriving after the screen has gone reaches no one.
    m_action_getNotificationNumber->m_delegate = selfAs<BRVMenuViewController>();
    m_action_getNotificationNumber->requestGetNotificationNumber();
}

void BRVMenuViewController::viewDidDisappear(bool animated) {
    BRVBaseViewController::viewDidDisappear(animated);
    if (m_action_getNotificationNumber)
        m_action_getNotificationNumber->m_delegate.reset();
}

void BRVMenuViewController::showNotificationNumber() {
    if (!m_btn_notificationNumber)
        return;
    // A count of zero or less hides the badge; 3, for example, shows the badge titled "3".
    int count = BRVDataInterface::commonParam("NotificationNumber").intValue();
    m_btn_notificationNumber->setHidden(count <= 0);
    if (count > 0)
        m_btn_notificationNumber->setTitle(std::to_string(count), ui::StateNormal);
}

void BRVMenuViewController::refreshMenuViewController() {
    bool loggedIn = BRVStatusUtility::isUserLogin();
    // Each outlet is null-checked, since the layout may leave it unconnected.
    if (m_view_userHasLogin)
        m_view_userHasLogin->setHidden(!loggedIn);
    if (m_view_userNotLogin)
        m_view_userNotLogin->setHidden(loggedIn);
    if (loggedIn)
        getUserInfo();
}

void BRVMenuViewController::getUserInfo() {
    if (m_label_userName)
        m_label_userName->setText(storedNickname());
}

void BRVMenuViewController::onButtonActionMenu(std::shared_ptr<ui::Control> sender) {
    // A null sender and a tag with no row are both ignored.
    const MenuEntry* entry = sender ? entryWithTag(sender->tag()) : nullptr;
    if (!entry)
        return;
    entry->trackGoogle();
    entry->trackInMobi();
    if (entry->open)
        entry->open(self());
}

void BRVMenuViewController::autoPageToRegisterViewController() {
    Go2PageUtility::go2RegisterViewController(self());
}

void BRVMenuViewController::autoPageToPersonalCenterViewController() {
    Go2PageUtility::go2PersonalCenterViewController(self());
}

// A member photo still on its way is sent first, while the member's token holds.
void BRVMenuViewController::onButtonActionLogout(std::shared_ptr<ui::Control>) {
    // Held weakly, so a menu that is gone by the time the upload finishes sends no logout.
    std::weak_ptr<BRVMenuViewController> weakSelf = selfAs<BRVMenuViewController>();
    MemberPhotoUploader::shared().finishThen([weakSelf] {
        auto menu = weakSelf.lock();
        if (!menu)
            return;
        // Each tap makes a new logout action, replacing any earlier one held in logoutAction.
        menu->logoutAction = makeAction<BRVLogoutAction>(*menu);
        menu->logoutAction->requestLogout();
    });
}

core::Dictionary BRVMenuViewController::onRequestLogoutAction() {
    // The logout request carries only the device token.
    return FormChecks::withDeviceToken({});
}

void BRVMenuViewController::onResponseLogoutSuccess() {
    // The member data is removed before the refresh, so the menu switches to its logged-out views.
    BRVStatusUtility::removeUserData();
    refreshMenuViewController();
    // OAuth data is cleared for both values of the flag.
    OauthUtility::removeAuthData(true);
    OauthUtility::removeAuthData(false);
    auto& renren = services::RenrenClient::shared();
    if (renren.isLoggedIn())
        renren.logout(selfAs<BRVMenuViewController>());
    // A new anonymous token is requested before the alert and before navigating to the home
    // screen.
    requestNewAnonymousToken();
    BRVStatusUtility::showAlert("提示", "登出成功", {}, "确定");
    Go2PageUtility::go2NewCosmeticViewController(self());
}

void BRVMenuViewController::requestNewAnonymousToken() {
    // Detaches any earlier token request so that a late answer to it is not delivered here.
    if (m_action_authorization)
        m_action_authorization->m_delegate.reset();
    m_action_authorization = makeAction<BRVAuthorizationAction>(*this);
    m_action_authorization->requestAuthorizationData();
}

core::Dictionary BRVMenuViewController::onRequestAuthorizationDataAction() {
    return tokenRequestParameters();
}

void BRVMenuViewController::renrenDidLogout() {
    core::Log::line("人人退出成功");
}
