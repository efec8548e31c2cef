/*
 * Signs a member in with an e-mail address or mobile number and a password, or with a profile
 * taken from Sina Weibo, Tencent Weibo or Renren. For a weibo, a valid stored authorization leads
 * straight to a profile request; otherwise the authorization view is shown first, and a successful
 * authorization replays the button that was pressed. Renren logs in first if needed, then fetches
 * the user's info. Each profile reply is parsed into userData and sent through the SNS login
 * action. At most one profile request is held in `request`, and starting a new chain cancels the
 * old one.
 */
#include "member/BRVLoginViewController.h"

#include "member/FormChecks.h"
#include "member/GetIpAddress.h"
#include "member/LoginReturn.h"
#include "member/OauthUtility.h"
#include "member/SNSProfiles.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "server/status/BRVStatusUtility.h"
#include "server/status/JRTStringUtility.h"
#include "server/status/ShellLinks.h"
#include "shell/BRVGAIHelper.h"
#include "shell/BRVInMobiHelper.h"
#include "shell/Go2PageUtility.h"

namespace {

// Counted with FormChecks::characterCount: 256 characters pass and 257 fail.
constexpr size_t accountNameLimit = 256;

void alertLoginFailed() {
    BRVStatusUtility::showAlert("提示", "登录失败，请稍后再试", {}, "确定");
}

} // namespace

// Clears the delegates of the pending profile request and cancels this screen's Renren calls, so
// none of them can call back into a destroyed screen.
BRVLoginViewController::~BRVLoginViewController() {
    cancelProfileRequests();
}

const ui::LayoutConnections& BRVLoginViewController::layoutConnections() const {
    using Screen = BRVLoginViewController;
    static const auto table =
        ui::LayoutConnections()
            .outlet("m_textField_username", &Screen::m_textField_username)
            .outlet("m_textField_password", &Screen::m_textField_password)
            .action<&Screen::onButtonActionLoginIn>("onButtonActionLoginIn:")
            .action<&Screen::onButtonActionRegister>("onButtonActionRegister:")
            .action<&Screen::onButtonActionForgetPassword>("onButtonActionForgetPassword:")
            .action<&Screen::onButtonActionShare>("onButtonActionShare:");
    return table;
}

void BRVLoginViewController::viewDidLoad() {
    BRVBaseViewController::viewDidLoad();
    setCustomTitle("登录账号");
    setScreenName("登录");
    createBackButton();
    core::Log::line("ip 地址--- " + GetIpAddress::deviceIPAdress());
    // Either outlet may be unconnected and is then skipped.
    for (const auto& field : {m_textField_username, m_textField_password}) {
        if (!field)
            continue;
        field->setDelegate(selfAs<BRVLoginViewController>());
        BRVStatusUtility::dealUITextFieldPlaceholderColor(*field);
    }
    services::RenrenClient::shared().setup(core::Settings::text("renrenAppId"),
                                           core::Settings::text("renrenApiKey"),
                                           core::Settings::text("renrenSecretKey"));
    // The SNS action is made once here, because signInWithProfile uses it without a check;
    // userData starts as an empty profile.
    snsLoginAction = makeAction<BRVSNSLoginAction>(*this);
    userData = std::make_shared<BRVUserData>();
}

// The strip stays at the top on every screen.
void BRVLoginViewController::createBackButton() {
    createBackButtonAt(0, 0);
}

void BRVLoginViewController::onButtonActionBack(std::shared_ptr<ui::Control>) {
    LoginReturn::back(*this);
}

void BRVLoginViewController::endEditing() {
    for (const auto& field : {m_textField_username, m_textField_password}) {
        if (field)
            field->resignFirstResponder();
    }
}

void BRVLoginViewController::textFieldDidEndEditing(ui::TextField& textField) {
    auto text = JRTStringUtility::strOrEmpty(textField.text());
    // Which field ended editing is told by comparing addresses with the two outlets.
    if (&textField == m_textField_username.get())
        m_str_userName = std::move(text);
    else if (&textField == m_textField_password.get())
        m_str_password = std::move(text);
}

bool BRVLoginViewController::textFieldShouldReturn(ui::TextField& textField) {
    // Return on the username moves the focus on to the password field; return anywhere else just
    // drops the focus.
    if (&textField == m_textField_username.get() && m_textField_password)
        m_textField_password->becomeFirstResponder();
    else
        textField.resignFirstResponder();
    return true;
}

void BRVLoginViewController::onButtonActionLoginIn(std::shared_ptr<ui::Control>) {
    // Taking the focus away first makes sure m_str_userName and m_str_password hold what is on
    // screen.
    endEditing();
    l_str_userName = trimmedString(m_str_userName);
    l_str_password = trimmedString(m_str_password);
    bool passes = FormChecks::pass({
        {l_str_userName.empty(), "Email或手机号码必须填写"},
        {!JRTStringUtility::isEmail(l_str_userName) && !JRTStringUtility::isMobileNum(l_str_userName),
         "Email或手机号码不符合标准"},
        {FormChecks::characterCount(l_str_userName) > accountNameLimit, "Email不能超过256字"},
        {l_str_password.empty(), "密码必须填写"},
        {!JRTStringUtility::isPassword(l_str_password), "密码不符合规格：最少6位，最多255位，不包含特殊字符"},
    });
    if (!passes)
        return;
    loginAction = makeAction<BRVLoginAction>(*this);
    loginAction->requestLogin();
}

core::Dictionary BRVLoginViewController::onRequestLoginAction() {
    return FormChecks::withDeviceToken({{"username", l_str_userName}, {"password", l_str_password}});
}

void BRVLoginViewController::onResponseLoginSuccess(const std::shared_ptr<BRVMemberData>&) {
    LoginReturn::afterLogin(*this);
    BRVGAIHelper::trackClick_loginClient();
    BRVInMobiHelper::trackClick_loginClient();
}

void BRVLoginViewController::onResponseLoginFail() {
    alertLoginFailed();
}

void BRVLoginViewController::onButtonActionRegister(std::shared_ptr<ui::Control>) {
    endEditing();
    // Opens the registration screen directly when that check is true; otherwise it closes the
    // drawer and passes the menu's registration opening along with the close.
    if (BRVStatusUtility::isUserNoLoginToDealLoginHandle(*this))
        Go2PageUtility::go2RegisterViewController(self());
    else
        ShellLinks::current().toggleDrawer(false, [] { ShellLinks::current().openRegistrationFromMenu(); });
}

void BRVLoginViewController::onButtonActionForgetPassword(std::shared_ptr<ui::Control>) {
    Go2PageUtility::go2ForgetPasswordViewController(self());
}

void BRVLoginViewController::onButtonActionShare(std::shared_ptr<ui::Control> sender) {
    endEditing();
    if (!sender)
        return;
    // Remembered so that an authorization that finishes later can find the same button by tag and
    // replay it.
    buttonIndex = sender->tag();
    switch (buttonIndex) {
    case Sina:
        return signInWithWeibo(true);
    case Tencent:
        return signInWithWeibo(false);
    case Renren:
        return requestRenrenProfile();
    default:
        return;
    }
}

void BRVLoginViewController::cancelProfileRequests() {
    // Clearing the delegates before cancelling keeps the dropped request from reporting back.
    if (request)
        request->clearDelegatesAndCancel();
    request.reset();
    services::RenrenClient::shared().cancelRequests(this);
}

void BRVLoginViewController::signInWithWeibo(bool isSina) {
    // Any earlier chain is dropped first, because only one profile request can be held.
    cancelProfileRequests();
    // Each authorization view is made on first use and then reused.
    if (isSina && !sinaView)
        sinaView = SinaWeiboAuthorizeView::create(std::nullopt, selfAs<BRVLoginViewController>());
    if (!isSina && !tencentView)
        tencentView = TencentWeiboAuthorizeView::create(std::nullopt, selfAs<BRVLoginViewController>());
    if (OauthUtility::isAuthValid(isSina)) {
        // If the record is missing, an empty dictionary is used, so the profile request is sent
        // without token fields.
        requestWeiboProfile(isSina, OauthUtility::authData(isSina).value_or(core::Dictionary{}));
        return;
    }
    // Stale or invalid data is removed before the view asks for a new authorization.
    OauthUtility::removeAuthData(isSina);
    if (isSina)
        sinaView->show();
    else
        tencentView->show();
}

void BRVLoginViewController::requestWeiboProfile(bool isSina, const core::Dictionary& record) {
    std::string url;
    if (isSina) {
        url = OauthUtility::generateURL(
            "https://" + core::Settings::text("sinaWeiboApiHost") + "/2/users/show.json",
            core::Dictionary{{"access_token", record[OauthUtility::sinaAccessTokenKey]},
                             {"uid", record[OauthUtility::sinaUserIDKey]}});
    } else {
        url = OauthUtility::generateURL(
            "https://" + core::Settings::text("tencentWeiboOpenHost") + "/api/user/info",
            core::Dictionary{{"oauth_version", "2.a"},
                             {"scope", "all"},
                             {"openid", record[OauthUtility::tencentOpenidKey]},
                             {"clientip", core::Settings::text("clientAddress")},
                             {"oauth_consumer_key", core::Settings::text("tencentWeiboAppKey")},
                             {"access_token", record[OauthUtility::tencentAccessTokenKey]}});
    }
    request = net::HttpRequest::create(std::move(url));
    // The tag tells requestFinished which network's parser to use for the reply.
    request->setTag(isSina ? Sina : Tencent);
    request->setDelegate(selfAs<BRVLoginViewController>());
    request->startAsynchronous();
}

void BRVLoginViewController::requestRenrenProfile() {
    cancelProfileRequests();
    auto& renren = services::RenrenClient::shared();
    // When logged in, the user's info is requested; otherwise the client logs in, and
    // renrenDidLogin comes back here to request it.
    if (renren.isLoggedIn())
        renren.requestUserInfo(renren.userId(), selfAs<BRVLoginViewController>());
    else
        renren.login(selfAs<BRVLoginViewController>());
}

void BRVLoginViewController::authorizeDidLoginView(SinaWeiboAuthorizeView& view) {
    view.hide();
    // Replays the remembered button from the top of the chain; if no control has that tag, the
    // cast gives null and nothing happens.
    onButtonActionShare(std::dynamic_pointer_cast<ui::Control>(this->view()->viewWithTag(buttonIndex)));
}

void BRVLoginViewController::authorizeTencentDidLoginView(TencentWeiboAuthorizeView& view) {
    view.hide();
    onButtonActionShare(std::dynamic_pointer_cast<ui::Control>(this->view()->viewWithTag(buttonIndex)));
}

void BRVLoginViewController::authorizeView(SinaWeiboAuthorizeView& view, const core::Dictionary&) {
    view.hide();
    alertLoginFailed();
}

void BRVLoginViewController::authorizeView(TencentWeiboAuthorizeView& view, const core::Dictionary&) {
    view.hide();
    alertLoginFailed();
}

void BRVLoginViewController::renrenDidLogin() {
    core::Log::line("人人登录成功");
    requestRenrenProfile();
}

void BRVLoginViewController::renrenRequestDidSucceed(const core::Value& record) {
    signInWithProfile(SNSProfiles::renren(record), BRVGAIHelper::trackClick_loginRenRen,
                      BRVInMobiHelper::trackClick_loginRenRen);
}

void BRVLoginViewController::requestFinished(const net::HttpRequestPtr& finished) {
    // Only the current request is released; a reply from an older one is still parsed.
    if (finished == request)
        request.reset();
    // A reply that is not JSON becomes an empty value. If the parser then gives no profile,
    // signInWithProfile turns that into the SNS failure.
    auto reply = core::Value::fromJSON(finished->responseText()).value_or(core::Value());
    if (finished->tag() == Sina)
        signInWithProfile(SNSProfiles::sina(reply), BRVGAIHelper::trackClick_loginSina,
                          BRVInMobiHelper::trackClick_loginSina);
    else if (finished->tag() == Tencent)
        signInWithProfile(SNSProfiles::tencent(reply), BRVGAIHelper::trackClick_loginTX,
                          BRVInMobiHelper::trackClick_loginTX);
}

void BRVLoginViewController::requestFailed(const net::HttpRequestPtr& failed) {
    // Failures of requests that were already replaced are ignored.
    if (failed != request)
        return;
    request.reset();
    // A nonzero status means the server did reply, for example with an error body, so the reply is
    // parsed like a finished one. Status 0 means nothing came back.
    if (failed->statusCode() != 0)
        return requestFinished(failed);
    core::Log::line(std::string("The social network's profile request failed: ") +
                    net::describe(failed->error()));
    alertLoginFailed();
}

void BRVLoginViewController::signInWithProfile(std::shared_ptr<BRVUserData> profile, void (*trackGoogle)(),
                                               void (*trackInMobi)()) {
    // A missing profile takes the same path as a failed SNS login, which also clears every stored
    // social authorization.
    if (!profile) {
        core::Log::line("The social network's profile lacks a value of the SNS login");
        onResponseSNSLoginFail();
        return;
    }
    userData = std::move(profile);
    // userData must be set before this call, since onRequestSNSLoginAction reads its fields for
    // the request.
    snsLoginAction->requestSNSLogin();
    trackGoogle();
    trackInMobi();
}

core::Dictionary BRVLoginViewController::onRequestSNSLoginAction() {
    return FormChecks::withDeviceToken({{"snsType", userData->msnsType},
                                        {"snsUserID", userData->msnsUserID},
                                        {"username", userData->musername},
                                        {"nickName", userData->mnickName},
                                        {"userImageUrl", userData->muserImageUrl}});
}

// The menu is refreshed as after a password login, so that it shows the member's panel.
void BRVLoginViewController::onResponseSNSLoginSuccess(const core::Dictionary&) {
    LoginReturn::afterLogin(*this);
}

// Both stored weibo authorizations and any Renren session are dropped, so the next social sign-in
// authorizes afresh.
void BRVLoginViewController::onResponseSNSLoginFail() {
    alertLoginFailed();
    OauthUtility::removeAuthData(true);
    OauthUtility::removeAuthData(false);
    auto& renren = services::RenrenClient::shared();
    if (renren.isLoggedIn())
        renren.logout();
}
