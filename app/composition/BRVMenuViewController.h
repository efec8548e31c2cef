#pragma once

#include "platform/services/social/RenrenClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConnections.h"
#include "server/actions/BRVAuthorizationAction.h"
#include "server/actions/BRVGetNotificationNumberAction.h"
#include "server/actions/BRVLogoutAction.h"
#include "shell/BRVBaseViewController.h"
#include "shell/UIHyperlinksButton.h"

#include <memory>
#include <string>
#include <vector>

// The drawer's menu: the member's or the visitor's panel, the nickname, the badge of new answers, the
// entries that open each destination as a new drawer centre, and the logout.
class BRVMenuViewController : public BRVBaseViewController,
                              public ui::LayoutOwner,
                              public BRVGetNotificationNumberActionDelegate,
                              public BRVAuthorizationActionDelegate,
                              public BRVLogoutActionDelegate,
                              public services::RenrenDelegate {
public:
    // The entries' tags.
    enum Entry {
        Favourites = 1,
        Home,
        Scan,
        Login,
        Registration,
        PersonalCentre,
        RoadShows,
        Promotions,
        StoreLocator,
    };

    static constexpr std::string_view name = "BRVMenuViewController";
    std::string className() const override { return std::string(name); }
    const ui::LayoutConnections& layoutConnections() const override;

    // The panel of the login state, and the stored member's nickname.
    void refreshMenuViewController();
    void getUserInfo();
    // Opens the entry of the sender's tag; other tags do nothing.
    void onButtonActionMenu(std::shared_ptr<ui::Control> sender);
    void autoPageToRegisterViewController();
    void autoPageToPersonalCenterViewController();
    void onButtonActionLogout(std::shared_ptr<ui::Control> sender);

    void createViewBackgroud() override;

    core::Dictionary onRequestLogoutAction() override;
    void onResponseLogoutSuccess() override;
    // The server no longer knows the session: sign out here as well.
    void onResponseLogoutNoLoginFail() override { onResponseLogoutSuccess(); }

    core::Dictionary onRequestAuthorizationDataAction() override;

    core::Dictionary onRequestGetNotificationNumberAction() override { return {}; }
    void onResponseGetNotificationNumberSuccess() override { showNotificationNumber(); }

    void renrenDidLogout() override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    // The badge from the common "NotificationNumber": hidden at 0 or less, else titled with the count.
    void showNotificationNumber();
    void requestNewAnonymousToken();

    std::shared_ptr<ui::View> m_view_userHasLogin;
    std::shared_ptr<ui::View> m_view_userNotLogin;
    std::shared_ptr<ui::Label> m_label_userName;
    std::shared_ptr<UIHyperlinksButton> logoutBtn;
    std::shared_ptr<ui::Button> m_btn_notificationNumber;
    std::vector<std::shared_ptr<ui::Button>> m_btn_shadow;
    std::shared_ptr<BRVGetNotificationNumberAction> m_action_getNotificationNumber;
    std::shared_ptr<BRVAuthorizationAction> m_action_authorization;
    std::shared_ptr<BRVLogoutAction> logoutAction;
    std::weak_ptr<ui::View> m_backgroundView;
};
