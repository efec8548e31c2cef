#pragma once

#include "platform/core/Application.h"
#include "platform/core/Object.h"
#include "platform/services/analytics/GoogleAnalytics.h"
#include "platform/services/calendar/CalendarStore.h"
#include "platform/services/movie/MoviePlayer.h"
#include "platform/services/social/WeChatClient.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/DrawerController.h"
#include "platform/ui/Window.h"
#include "server/actions/BRVAuthorizationAction.h"
#include "server/actions/BRVCheckUpdateAction.h"
#include "server/actions/BRVLogoutAction.h"
#include "server/actions/BRVSubmitDeviceTokenAction.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The application delegate: starts the services, obtains the server token, builds the drawer, plays
// the opening video, runs the update check and answers push, WeChat and token renewal. Other parts
// reach it through shared().
class BRVAppDelegate : public core::Object,
                       public core::ApplicationDelegate,
                       public BRVAuthorizationActionDelegate,
                       public BRVLogoutActionDelegate,
                       public BRVCheckUpdateActionDelegate,
                       public BRVSubmitDeviceTokenActionDelegate,
                       public ui::AlertViewDelegate,
                       public services::WeChatDelegate {
public:
    // The alert tags of the update check's answers.
    static constexpr int canSkipUpdateAlertTag = 1000;
    static constexpr int forceUpdateAlertTag = 1001;
    static constexpr int forbiddenAlertTag = 1002;

    // A reachability probe for one host name.
    struct HostReachability {
        std::string hostName;
        bool isReachable() const;
    };

    ~BRVAppDelegate() override;

    std::string className() const override { return "BRVAppDelegate"; }
    // Makes the class known by name, so that the application can be launched with it.
    static void registerClass();
    // The application's delegate when it is a BRVAppDelegate, else nothing.
    static std::shared_ptr<BRVAppDelegate> shared();

    bool didFinishLaunching(const core::Value& options) override;
    // Stops the opening video.
    void skipClick();
    // Drops the running token request, if any, and starts a new one; synchronous.
    void startRequestToken();
    bool registerPushNotification();
    void didRegisterForRemoteNotifications(const std::vector<uint8_t>& deviceToken) override;
    void didFailToRegisterForRemoteNotifications(const std::string& error) override;
    void didReceiveRemoteNotification(const core::Value& payload) override;
    void didEnterBackground() override;
    // A member's photo still on its way is sent before the app ends.
    void willTerminate() override;
    void willEnterForeground() override;
    void didBecomeActive() override;
    // Hands a URL to the WeChat client; true when it took it.
    bool handleOpenURL(const std::string& url);
    bool openURL(const std::string& url, const std::string& sourceApplication) override;
    unsigned supportedInterfaceOrientationsForWindow() const;
    // The end of the opening video; runs once.
    void moviePlayerPlaybackDidFinish();

    core::Dictionary onRequestAuthorizationDataAction() override;
    void onResponseAuthorizationDataSuccess() override;
    void onResponseAuthorizationDataFail() override;
    void onResponseAuthorizationDataNoNetFail() override;

    core::Dictionary onRequestLogoutAction() override { return {}; }
    void onResponseLogoutSuccess() override { startRequestToken(); }
    void onResponseLogoutNoLoginFail() override { startRequestToken(); }
    void onResponseLogoutFail() override;
    void onResponseLogoutNoNetFail() override;

    core::Dictionary onRequestCheckUpdateAction() override;
    void onResponseCheckUpdateSuccess(const core::Value& reply) override;

    core::Dictionary onRequestSubmitDeviceTokenAction() override { return {{"deviceToken", "123456"}}; }

    void clickedButtonAtIndex(const std::shared_ptr<ui::AlertView>& alert, int index) override;
    void onResponse(const services::WeChatResponse& response) override;

    std::shared_ptr<ui::Window> window() const { return m_window; }
    // The root drawer: the menu on the left, the current screen's stack in the centre.
    std::shared_ptr<ui::DrawerController> m_viewCtrl_drawer() const { return m_drawer; }
    void setM_viewCtrl_drawer(std::shared_ptr<ui::DrawerController> drawer) { m_drawer = std::move(drawer); }
    // Holds the opening video's view; nothing once the video has ended.
    std::shared_ptr<ui::View> videoHolderView() const { return m_videoHolder; }
    std::shared_ptr<services::MoviePlayer> moviePlayerController() const { return m_moviePlayer; }
    // Set while the start-up bootstrap's first token request runs.
    bool m_bool_isRerequest() const { return m_rerequesting; }
    // Set by the request layer before it asks for a token renewal.
    bool m_bool_isTokenTimeOut() const { return m_tokenTimedOut; }
    void setM_bool_isTokenTimeOut(bool timedOut) { m_tokenTimedOut = timedOut; }
    // Whether the app runs as the app store's build rather than a test build.
    bool m_bool_isAppStore() const { return m_appStore; }
    // The app-wide calendar store.
    std::shared_ptr<services::CalendarStore> m_eventStore() const { return m_calendarStore; }
    std::shared_ptr<services::AnalyticsTracker> tracker() const { return m_tracker; }
    // The introduction pages, once shown; kept after they are taken away.
    std::shared_ptr<ui::ViewController> m_viewCtrl_guid() const { return m_introductionPages; }
    // The reachability of the web host, which every server action reads.
    std::shared_ptr<HostReachability> m_reachability_host() const { return m_hostReachability; }
    // The start-up bootstrap's logout.
    std::shared_ptr<BRVLogoutAction> m_action_logout() const { return m_logout; }
    std::shared_ptr<BRVCheckUpdateAction> m_action_checkUpdate() const { return m_checkUpdate; }

private:
    void startAnalyticsAndAttribution();
    void makeServerActions();
    void setUpGoogleAnalytics();
    void startTokenBootstrapLogout();
    void buildUserInterface();
    void playOpeningVideo();
    void showIntroductionPages();
    void fadeOutOpeningVideo();
    void keepDownloadAddress(const core::Value& address);
    void openDownloadAddress();
    void showExitingAlert(std::string message);
    void showUpdateAlert(std::string title, std::string message, std::string cancelButtonTitle,
                         std::vector<std::string> otherButtonTitles, int tag);

    std::shared_ptr<ui::Window> m_window;
    std::shared_ptr<ui::DrawerController> m_drawer;
    std::shared_ptr<ui::View> m_videoHolder;
    std::shared_ptr<services::MoviePlayer> m_moviePlayer;
    bool m_rerequesting{false};
    bool m_tokenTimedOut{false};
    bool m_appStore{false};
    std::shared_ptr<services::CalendarStore> m_calendarStore;
    std::shared_ptr<services::AnalyticsTracker> m_tracker;
    std::shared_ptr<ui::ViewController> m_introductionPages;
    std::shared_ptr<HostReachability> m_hostReachability;
    // The current token request.
    std::shared_ptr<BRVAuthorizationAction> m_authorization;
    std::shared_ptr<BRVLogoutAction> m_logout;
    std::shared_ptr<BRVCheckUpdateAction> m_checkUpdate;
    // The device-token submission, made at launch with the app as its delegate, ready to hand the push token
    // to the service.
    std::shared_ptr<BRVSubmitDeviceTokenAction> m_submitDeviceToken;
    bool m_openingVideoEnded{false};
};
