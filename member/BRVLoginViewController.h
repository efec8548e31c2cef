#pragma once

#include "member/SinaWeiboAuthorizeView.h"
#include "member/TencentWeiboAuthorizeView.h"
#include "platform/net/HttpRequest.h"
#include "platform/services/social/RenrenClient.h"
#include "platform/ui/LayoutConnections.h"
#include "platform/ui/TextField.h"
#include "server/actions/BRVLoginAction.h"
#include "server/actions/BRVSNSLoginAction.h"
#include "server/data/BRVUserData.h"
#include "shell/BRVBaseViewController.h"

#include <memory>
#include <string>

// The login screen: an e-mail address or mobile number with a password, or a social network (Sina Weibo,
// Tencent Weibo, Renren) whose profile of the user signs in through the web API. After a login it returns
// to the screen that waits for it, else it opens the personal centre with the menu.
class BRVLoginViewController : public BRVBaseViewController,
                               public ui::LayoutOwner,
                               public ui::TextFieldDelegate,
                               public BRVLoginActionDelegate,
                               public BRVSNSLoginActionDelegate,
                               public SinaWeiboAuthorizeViewDelegate,
                               public TencentWeiboAuthorizeViewDelegate,
                               public services::RenrenDelegate,
                               public net::HttpRequestDelegate {
public:
    // The social buttons' tags, also the tags of their profile requests.
    enum SNSButton { Sina = 1, Tencent = 2, Renren = 3 };

    ~BRVLoginViewController() override;

    static constexpr std::string_view name = "BRVLoginViewController";
    std::string className() const override { return std::string(name); }
    const ui::LayoutConnections& layoutConnections() const override;

    void createBackButton() override;
    void onButtonActionBack(std::shared_ptr<ui::Control> sender) override;

protected:
    void viewDidLoad() override;

private:
    void onButtonActionLoginIn(std::shared_ptr<ui::Control> sender);
    void onButtonActionRegister(std::shared_ptr<ui::Control> sender);
    void onButtonActionForgetPassword(std::shared_ptr<ui::Control> sender);
    void onButtonActionShare(std::shared_ptr<ui::Control> sender);

    void textFieldDidEndEditing(ui::TextField& textField) override;
    bool textFieldShouldReturn(ui::TextField& textField) override;

    core::Dictionary onRequestLoginAction() override;
    void onResponseLoginSuccess(const std::shared_ptr<BRVMemberData>& member) override;
    void onResponseLoginFail() override;
    void onResponseLoginNoNetFail() override { onResponseLoginFail(); }

    core::Dictionary onRequestSNSLoginAction() override;
    void onResponseSNSLoginSuccess(const core::Dictionary& reply) override;
    void onResponseSNSLoginFail() override;

    void authorizeDidLoginView(SinaWeiboAuthorizeView& view) override;
    // An authorization page that failed to load is closed with the failed login's alert.
    void authorizeView(SinaWeiboAuthorizeView& view, const core::Dictionary&) override;
    void authorizeTencentDidLoginView(TencentWeiboAuthorizeView& view) override;
    void authorizeView(TencentWeiboAuthorizeView& view, const core::Dictionary&) override;

    void renrenDidLogin() override;
    void renrenRequestDidSucceed(const core::Value& record) override;

    void requestFinished(const net::HttpRequestPtr& finished) override;
    // A profile request that got no reply (no connection, a refused certificate) is a failed login.
    void requestFailed(const net::HttpRequestPtr& failed) override;

    // Both fields give up the focus, which captures their texts.
    void endEditing();
    // Drops the profile requests of a chain that is still running.
    void cancelProfileRequests();
    // The profile request of a weibo sign-in, from the valid stored record, or else the authorization view.
    void signInWithWeibo(bool isSina);
    void requestWeiboProfile(bool isSina, const core::Dictionary& record);
    void requestRenrenProfile();
    // Signs in with the profile of a reply, or ends in the SNS failure when the reply holds none.
    void signInWithProfile(std::shared_ptr<BRVUserData> profile, void (*trackGoogle)(),
                           void (*trackInMobi)());

    std::shared_ptr<ui::TextField> m_textField_username;
    std::shared_ptr<ui::TextField> m_textField_password;
    std::string m_str_userName;
    std::string m_str_password;
    std::string l_str_userName;
    std::string l_str_password;

    net::HttpRequestPtr request;
    std::shared_ptr<BRVSNSLoginAction> snsLoginAction;
    std::shared_ptr<BRVLoginAction> loginAction;
    // The profile being signed in; its msnsType names the network whose reply gave it.
    std::shared_ptr<BRVUserData> userData;
    int buttonIndex{0};
    std::shared_ptr<SinaWeiboAuthorizeView> sinaView;
    std::shared_ptr<TencentWeiboAuthorizeView> tencentView;
};
