/*
 * Runs the app's launch and lifetime as its application delegate. didFinishLaunching starts
 * analytics and the server actions, then either restores a logged-in member and builds the
 * interface, or starts the bootstrap: a token, a start-up logout, a second token, and only then
 * the interface. Building the window plays the opening video over the root view and observes its
 * end. moviePlayerPlaybackDidFinish runs once: it tracks the opening, may show the introduction
 * pages and fades the video out, and the fade's completion marks the first launch done and starts
 * the update check. The update reply picks an alert by status, and clickedButtonAtIndex acts on
 * the alert's tag by opening the download address or exiting.
 */
#include "app/composition/BRVAppDelegate.h"

#include "app/composition/BRVMenuViewController.h"
#include "app/composition/BRVShellLinks.h"
#include "app/composition/BRVViewController.h"
#include "app/composition/TokenRequest.h"
#include "looks/BRVNewCosmeticViewController.h"
#include "member/MemberPhotoUploader.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Settings.h"
#include "platform/core/UserDefaults.h"
#include "platform/net/Reachability.h"
#include "platform/services/analytics/AppsFlyerTracker.h"
#include "platform/services/analytics/InMobiAnalytics.h"
#include "platform/services/browser/Browser.h"
#include "platform/services/images/RemoteImageLoader.h"
#include "platform/services/push/PushRegistry.h"
#include "platform/ui/Screen.h"
#include "server/engine/BRVDataInterface.h"
#include "server/engine/BRVDataWorld.h"
#include "server/status/BRVStatusUtility.h"
#include "server/status/ShellLinks.h"
#include "shell/BRVAppsFlyer.h"
#include "shell/BRVBaseViewController.h"
#include "shell/BRVGAIHelper.h"
#include "shell/BRVInMobiHelper.h"
#include "shell/BRVNavigationController.h"
#include "shell/RouteSteps.h"

namespace {

// The name the analytics tracker is created under in setUpGoogleAnalytics, together with the
// tracking id from the settings.
constexpr const char* trackerName = "妆艺学院iOS";
// Length of the animation that takes the video holder from opaque to invisible once the opening
// video has ended.
constexpr double openingVideoFadeSeconds = 0.3;
// The holder's width; its height is the window's, so the video fills a column of this width at the
// left whatever the screen height.
constexpr double videoHolderWidth = 320;

// The same bundled file is named when its poster is decoded ahead at launch and when it is played,
// so both calls must keep naming the same resource.
std::filesystem::path openingVideo() {
    return services::MoviePlayer::bundleResource("Brivane_app", "mp4");
}

// Gives an empty string when the value is not text (a missing key or another type), so callers can
// compare or test for empty without a null check.
std::string textOf(const core::Value& value) {
    const std::string* text = value.text();
    return text ? *text : std::string();
}

// "host" of "host:port" (or of "[address]:port").
std::string hostNameOf(const std::string& webHost) {
    // A bracketed address keeps what lies between the brackets: "[a:b]:443" gives "a:b", while a
    // '[' with no ']' returns the input unchanged.
    if (webHost.starts_with('[')) {
        auto end = webHost.find(']');
        return end == std::string::npos ? webHost : webHost.substr(1, end - 1);
    }
    // "host:8080" gives "host"; with no colon, find returns npos and substr keeps the whole
    // string, so "host" stays "host".
    return webHost.substr(0, webHost.find(':'));
}

// Each byte becomes two lowercase digits, high nibble first: {0x0a, 0xff} gives "0aff". An empty
// vector gives an empty string.
std::string lowerHex(const std::vector<uint8_t>& bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 0xf];
    }
    return text;
}

// An alert outside the one-alert rule.
void showDirectAlert(std::string title, std::string message, std::string button) {
    // Built with an empty delegate and no tag, so its button reaches no handler here and never
    // takes clickedButtonAtIndex's exit path.
    std::make_shared<ui::AlertView>(std::move(title), std::move(message),
                                    std::weak_ptr<ui::AlertViewDelegate>{}, std::move(button))
        ->show();
}

} // namespace

bool BRVAppDelegate::HostReachability::isReachable() const {
    // Asks the platform each time for the stored host name; no answer is cached in the struct.
    return net::Reachability::isHostReachable(hostName);
}

BRVAppDelegate::~BRVAppDelegate() {
    // Drops observations registered under this object, such as the playback-end observer added in
    // buildUserInterface, so the center keeps no entry for a destroyed delegate.
    core::NotificationCenter::defaultCenter().removeObserver(this);
}

void BRVAppDelegate::registerClass() {
    // Registered under the same name that className() returns, with "Object" as its base.
    core::ClassRegistry::shared().add<BRVAppDelegate>("BRVAppDelegate", "Object");
}

std::shared_ptr<BRVAppDelegate> BRVAppDelegate::shared() {
    // Null when there is no delegate or the delegate is of another class, so callers must check
    // the result.
    return std::dynamic_pointer_cast<BRVAppDelegate>(core::Application::delegate());
}

// The shell links, the base screen's background and the video's poster are set up before any
// window exists, so they are ready when the interface is built.
bool BRVAppDelegate::didFinishLaunching(const core::Value&) {
    ShellLinks::install(std::make_shared<BRVShellLinks>(selfAs<BRVAppDelegate>()));
    BRVBaseViewController::decodeBackgroundAhead();
    services::MoviePlayer::decodePosterAhead(openingVideo());
    // The pictures come from the web API's host, asked for as its requests are.
    services::RemoteImageLoader::shared().setUserAgent(BRVDataWorld::userAgent);
    startAnalyticsAndAttribution();
    m_calendarStore = BRVStatusUtility::getCommonEventStore();
    // Made before the server actions and the token request start. The host comes from the
    // "webHost" setting with any port stripped by hostNameOf.
    m_hostReachability =
        std::make_shared<HostReachability>(HostReachability{hostNameOf(core::Settings::text("webHost"))});
    makeServerActions();
    // A logged-in member's stored data is recovered and the interface is built at once. Otherwise
    // m_rerequesting marks the bootstrap, and onResponseAuthorizationDataSuccess only builds the
    // interface after the logout and the second token.
    if (BRVStatusUtility::isUserLogin()) {
        BRVStatusUtility::recoverUserData();
        buildUserInterface();
    } else {
        m_rerequesting = true;
        startRequestToken();
    }
    // Analytics, the WeChat registration and the push registration run on both paths, whether or
    // not the interface exists yet.
    setUpGoogleAnalytics();
    services::WeChatClient::shared().registerApp(core::Settings::text("weChatAppId"));
    registerPushNotification();
    return true;
}

void BRVAppDelegate::startAnalyticsAndAttribution() {
    BRVAppsFlyer::initializeAppsFlyer();
    auto& inMobi = services::InMobiAnalytics::shared();
    inMobi.setLogLevel(1);
    inMobi.initialize(core::Settings::text("inMobiAppId"));
    inMobi.startSession();
}

void BRVAppDelegate::makeServerActions() {
    // Both actions are made once at launch with the app as their owner. m_checkUpdate is first
    // used when the opening video's fade completes.
    m_checkUpdate = makeAction<BRVCheckUpdateAction>(*this);
    m_submitDeviceToken = makeAction<BRVSubmitDeviceTokenAction>(*this);
}

void BRVAppDelegate::setUpGoogleAnalytics() {
    auto& defaults = core::UserDefaults::standard();
    // The registered default is true, so tracking is only opted out after an explicit false has
    // been stored.
    defaults.registerDefaults({{"allowTracking", true}});
    auto& analytics = services::GoogleAnalytics::shared();
    if (!defaults.boolean("allowTracking"))
        analytics.setOptOut(true);
    analytics.setDispatchInterval(120);
    analytics.setTrackUncaughtExceptions(true);
    m_tracker = analytics.trackerWithName(trackerName, core::Settings::text("analyticsTrackingId"));
}

void BRVAppDelegate::skipClick() {
    // Only stops playback; the ending steps (tracking, introduction pages, fade) run from
    // moviePlayerPlaybackDidFinish, not here.
    if (m_moviePlayer)
        m_moviePlayer->stop();
}

void BRVAppDelegate::startRequestToken() {
    // Detaches the previous request's delegate so that a late answer to it cannot reach this
    // object once a newer request has begun.
    if (m_authorization)
        m_authorization->m_delegate.reset();
    m_authorization = makeAction<BRVAuthorizationAction>(*this);
    m_authorization->requestAuthorizationData();
}

core::Dictionary BRVAppDelegate::onRequestAuthorizationDataAction() {
    return tokenRequestParameters();
}

void BRVAppDelegate::onResponseAuthorizationDataSuccess() {
    // A token renewal after a timeout only saves the refreshed member data and leaves the
    // interface as it is; the flag is cleared so the next success takes the other branches.
    if (m_tokenTimedOut) {
        m_tokenTimedOut = false;
        BRVStatusUtility::saveUserData(BRVStatusUtility::userData());
        return;
    }
    // The bootstrap's first token leads to the start-up logout. Its success or no-login failure
    // calls startRequestToken again, and that second success, with the flag now clear, builds the
    // interface.
    if (m_rerequesting) {
        m_rerequesting = false;
        startTokenBootstrapLogout();
        return;
    }
    buildUserInterface();
}

void BRVAppDelegate::onResponseAuthorizationDataFail() {
    // Both failures end the run: the exiting alert is untagged, so its button leads
    // clickedButtonAtIndex to exit with 1.
    showExitingAlert("网络连接失败，请稍后再试");
}

void BRVAppDelegate::onResponseAuthorizationDataNoNetFail() {
    showExitingAlert("网络连接失败，请确保设备已经连网");
}

void BRVAppDelegate::startTokenBootstrapLogout() {
    m_logout = makeAction<BRVLogoutAction>(*this);
    // Marks this as the app's own start-up logout, as opposed to the member logout the menu sends.
    m_logout->m_bool_isAppLogout = true;
    m_logout->requestLogout();
}

void BRVAppDelegate::onResponseLogoutFail() {
    showExitingAlert("网络连接失败，请稍后再试");
}

void BRVAppDelegate::onResponseLogoutNoNetFail() {
    showExitingAlert("网络连接失败，请确保设备已经连网");
}

void BRVAppDelegate::showExitingAlert(std::string message) {
    // The app is the delegate and the tag stays unset, so the button reaches clickedButtonAtIndex
    // and takes the exit-with-1 path.
    auto alert =
        std::make_shared<ui::AlertView>("温馨提示", std::move(message), selfAs<BRVAppDelegate>(), "确认");
    alert->show();
}

void BRVAppDelegate::buildUserInterface() {
    m_window = std::make_shared<ui::Window>(ui::Screen::bounds());
    // The home stack is rooted at the cosmetic screen. The drawer joins it with the menu, and the
    // drawer in turn sits in an outer navigation controller whose bar is hidden without animation.
    auto home = BRVNavigationController::withRoot(
        RouteSteps::make(BRVNewCosmeticViewController::name, ScreenLayout::Tall));
    auto menu = std::make_shared<BRVMenuViewController>();
    m_drawer = std::make_shared<ui::DrawerController>(home, menu);
    // The drawer opens by panning the navigation bar or the centre view, or from the bezel, and
    // any close gesture closes it.
    m_drawer->setOpenDrawerGestureModeMask(ui::OpenDrawerGestureModePanningNavigationBar |
                                           ui::OpenDrawerGestureModePanningCenterView |
                                           ui::OpenDrawerGestureModeBezelPanningCenterView);
    m_drawer->setCloseDrawerGestureModeMask(ui::CloseDrawerGestureModeAll);
    auto outer = BRVNavigationController::withRoot(m_drawer);
    outer->setNavigationBarHidden(true, false);
    m_window->setRootViewController(outer);
    // The video holder is added onto the root view before the window becomes key and visible.
    playOpeningVideo();
    m_window->makeKeyAndVisible();
    // The weak capture keeps the notification center from holding the delegate alive; once the
    // delegate is gone, a late notification does nothing.
    core::NotificationCenter::defaultCenter().addObserver(
        this, std::string(services::MoviePlayer::playbackDidFinishNotification),
        [weak = std::weak_ptr<BRVAppDelegate>(selfAs<BRVAppDelegate>())](const core::Notification&) {
            if (auto app = weak.lock())
                app->moviePlayerPlaybackDidFinish();
        });
}

void BRVAppDelegate::playOpeningVideo() {
    // The holder sits at the origin, videoHolderWidth wide and as tall as the window; the player's
    // view is then sized to the holder's bounds and fills it with aspect fill.
    double height = m_window->frame().size.height;
    m_videoHolder = std::make_shared<ui::View>(ui::Rect{{0, 0}, {videoHolderWidth, height}});
    m_moviePlayer = std::make_shared<services::MoviePlayer>(openingVideo());
    m_moviePlayer->setControlsHidden(true);
    m_moviePlayer->setScalingMode(services::MovieScalingMode::AspectFill);
    m_moviePlayer->prepareToPlay();
    m_moviePlayer->play();
    auto videoView = m_moviePlayer->view();
    videoView->setFrame(m_videoHolder->bounds());
    m_videoHolder->addSubview(videoView);
    m_window->rootViewController()->view()->addSubview(m_videoHolder);
}

void BRVAppDelegate::moviePlayerPlaybackDidFinish() {
    // Returns on a second call and when no holder exists, either because the video never started
    // or because its fade has already cleared m_videoHolder.
    if (m_openingVideoEnded || !m_videoHolder)
        return;
    m_openingVideoEnded = true;
    // Stops observing so that a later finish notification, such as one caused by the stop below,
    // does not re-enter.
    core::NotificationCenter::defaultCenter().removeObserver(this);
    m_moviePlayer->stop();
    BRVGAIHelper::trackImpression_openingAnimation();
    BRVInMobiHelper::trackImpression_openingAnimation();
    BRVAppsFlyer::trackOpening();
    // "firstLaunch" reads false until the fade's completion stores true, so the introduction pages
    // appear only until one opening has fully completed.
    if (!core::UserDefaults::standard().boolean("firstLaunch"))
        showIntroductionPages();
    fadeOutOpeningVideo();
}

void BRVAppDelegate::showIntroductionPages() {
    m_introductionPages = std::make_shared<BRVViewController>();
    m_window->addSubview(m_introductionPages->view());
}

void BRVAppDelegate::fadeOutOpeningVideo() {
    // The holder is copied into both blocks, so the completion can remove it from its superview
    // even when the delegate no longer exists.
    auto holder = m_videoHolder;
    ui::View::animate(
        openingVideoFadeSeconds, [holder] { holder->setAlpha(0); },
        [weak = std::weak_ptr<BRVAppDelegate>(selfAs<BRVAppDelegate>()), holder](bool) {
            holder->removeFromSuperview();
            auto app = weak.lock();
            if (!app)
                return;
            // Clearing the holder ends the opening for good: willEnterForeground stops calling
            // moviePlayerPlaybackDidFinish, and the guard there returns.
            app->m_videoHolder = nullptr;
            auto& defaults = core::UserDefaults::standard();
            defaults.set("firstLaunch", true);
            defaults.synchronize();
            // The update check only starts after the opening has faded, so its alert never appears
            // over the video.
            app->m_checkUpdate->requestCheckUpdate();
        });
}

bool BRVAppDelegate::registerPushNotification() {
    // The result is always true; the outcome arrives later through
    // didRegisterForRemoteNotifications or didFailToRegisterForRemoteNotifications.
    core::Log::line("registerPushNotification");
    services::PushRegistry::shared().registerForRemoteNotifications(
        services::PushRegistry::Badge | services::PushRegistry::Sound | services::PushRegistry::Alert);
    return true;
}

void BRVAppDelegate::didRegisterForRemoteNotifications(const std::vector<uint8_t>& deviceToken) {
    // The token is stored as lowercase hex in the user defaults and as a common request parameter,
    // where later server requests read it.
    std::string token = lowerHex(deviceToken);
    auto& defaults = core::UserDefaults::standard();
    defaults.set("deviceToken", token);
    defaults.synchronize();
    BRVDataInterface::setCommonParam("deviceToken", token);
}

void BRVAppDelegate::didFailToRegisterForRemoteNotifications(const std::string& error) {
    core::Log::line("FailToRegister error: " + error);
}

void BRVAppDelegate::didReceiveRemoteNotification(const core::Value& payload) {
    core::Log::line("didReceiveRemoteNotification: " + payload.description());
    // The badge is cleared for every push, even one with no alert shown.
    core::Application::setBadgeNumber(0);
    const auto& alert = payload["aps"]["alert"];
    // Only a text alert is shown; any other payload shape is only logged.
    if (alert.isText())
        showDirectAlert("消息推送", *alert.text(), "确定");
}

void BRVAppDelegate::didEnterBackground() {
    services::InMobiAnalytics::shared().endSession();
}

void BRVAppDelegate::willTerminate() {
    MemberPhotoUploader::shared().finishBeforeTheEnd();
}

void BRVAppDelegate::willEnterForeground() {
    // A video still held when the app returns from the background is ended at once, with its
    // tracking and fade, rather than resumed.
    if (m_videoHolder)
        moviePlayerPlaybackDidFinish();
}

void BRVAppDelegate::didBecomeActive() {
    services::InMobiAnalytics::shared().startSession();
    services::AppsFlyerTracker::shared().notifyAppID(BRVAppsFlyer::notifyAppID());
}

bool BRVAppDelegate::handleOpenURL(const std::string& url) {
    // The delegate passes itself in, so the client's answers come back through onResponse.
    return services::WeChatClient::shared().handleOpenURL(url, *this);
}

bool BRVAppDelegate::openURL(const std::string& url, const std::string&) {
    return handleOpenURL(url);
}

unsigned BRVAppDelegate::supportedInterfaceOrientationsForWindow() const {
    return ui::OrientationMaskPortrait;
}

core::Dictionary BRVAppDelegate::onRequestCheckUpdateAction() {
    // The server receives the current version string and a fixed platform name.
    return {{"currentVersion", BRVStatusUtility::getAppVersionStr()}, {"platform", "iOS"}};
}

void BRVAppDelegate::onResponseCheckUpdateSuccess(const core::Value& reply) {
    std::string status = textOf(reply["UpdateStatus"]);
    std::string description = textOf(reply["Description"]);
    // The download address is stored before an alert is chosen, so openDownloadAddress can read it
    // back from the common parameters when a button is tapped.
    keepDownloadAddress(reply["DownloadUrl"]);
    // Any other status, or a missing one, shows no alert and the app carries on.
    if (status == "CanSkipUpdate")
        showUpdateAlert("版本更新内容", description, "暂不升级", {"更新"}, canSkipUpdateAlertTag);
    else if (status == "ForceUpdate")
        showUpdateAlert("版本更新内容", description, "更新", {}, forceUpdateAlertTag);
    else if (status == "Forbidden")
        showUpdateAlert("温馨提示", description, "确定", {}, forbiddenAlertTag);
}

// A text address is kept in memory and on disk; anything else (none, null) removes both.
void BRVAppDelegate::keepDownloadAddress(const core::Value& address) {
    auto& defaults = core::UserDefaults::standard();
    if (address.isText()) {
        BRVDataInterface::setCommonParam("AppDownloadURL", address);
        defaults.set("AppDownloadURL", address);
    } else {
        BRVDataInterface::setCommonParam("AppDownloadURL", core::Value());
        defaults.remove("AppDownloadURL");
    }
    // Defaults are written to disk on both branches, so a removed address does not come back at
    // the next launch.
    defaults.synchronize();
}

void BRVAppDelegate::showUpdateAlert(std::string title, std::string message, std::string cancelButtonTitle,
                                     std::vector<std::string> otherButtonTitles, int tag) {
    auto alert = std::make_shared<ui::AlertView>(std::move(title), std::move(message),
                                                 selfAs<BRVAppDelegate>(), std::move(cancelButtonTitle));
    // The extra titles follow the cancel button, so the can-skip alert's update button is the one
    // clickedButtonAtIndex reads as index 1.
    for (auto& button : otherButtonTitles)
        alert->addButtonWithTitle(std::move(button));
    alert->setTag(tag);
    alert->show();
}

void BRVAppDelegate::clickedButtonAtIndex(const std::shared_ptr<ui::AlertView>& alert, int index) {
    // For the can-skip alert, index 1 opens the download address and index 0 just dismisses, and
    // the app keeps running in both cases.
    if (alert->tag() == canSkipUpdateAlertTag) {
        if (index == 1)
            openDownloadAddress();
        return;
    }
    // Force-update opens the download address and then exits with 0, like forbidden; any other
    // tag, such as the untagged exiting alerts, exits with 1.
    if (alert->tag() == forceUpdateAlertTag)
        openDownloadAddress();
    // The exiting alerts of a failed token request or start-up logout (tag 0) end a failed run.
    bool updateAlert = alert->tag() == forceUpdateAlertTag || alert->tag() == forbiddenAlertTag;
    core::Application::exit(updateAlert ? 0 : 1);
}

void BRVAppDelegate::openDownloadAddress() {
    // An empty or non-text address opens nothing.
    std::string address = textOf(BRVDataInterface::commonParam("AppDownloadURL"));
    if (!address.empty())
        services::Browser::open(address);
}

void BRVAppDelegate::onResponse(const services::WeChatResponse& response) {
    using Kind = services::WeChatResponse::Kind;
    // A send result reports success only for error code 0, an authorization shows the raw code,
    // and any other kind of response is ignored.
    if (response.kind == Kind::SendMessage) {
        core::Log::line("resp errCode " + std::to_string(response.errorCode));
        showDirectAlert("发送结果", response.errorCode == 0 ? "分享成功" : "分享失败", "OK");
    } else if (response.kind == Kind::Authorization) {
        showDirectAlert("Auth结果", "Auth结果:" + std::to_string(response.errorCode), "OK");
    }
}
