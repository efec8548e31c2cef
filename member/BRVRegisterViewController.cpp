/*
 * Drives the registration form: each field's text is captured when its editing ends, and Return
 * moves the focus down the form. The submit button trims the captured texts, runs the checks in
 * the form's order and, only if all pass, asks the register action to send them. The request's
 * parameters come from onRequestRegisterAction, and a success hands the screen to
 * LoginReturn::afterRegistration.
 */
#include "member/BRVRegisterViewController.h"

#include "member/FormChecks.h"
#include "member/LoginReturn.h"
#include "server/status/BRVStatusUtility.h"
#include "server/status/JRTStringUtility.h"
#include "shell/Go2PageUtility.h"

#include <algorithm>

namespace {

// The e-mail's limit as FormChecks::characterCount counts it; a count of 257 fails the check.
constexpr size_t emailLimit = 256;

} // namespace

const ui::LayoutConnections& BRVRegisterViewController::layoutConnections() const {
    using Screen = BRVRegisterViewController;
    static const auto table = ui::LayoutConnections()
                                  .outlet("m_btn_policy", &Screen::m_btn_policy)
                                  .outlet("m_textField_email", &Screen::m_textField_email)
                                  .outlet("m_textField_password", &Screen::m_textField_password)
                                  .outlet("m_textField_nickname", &Screen::m_textField_nickname)
                                  .outlet("m_textField_mobile", &Screen::m_textField_mobile)
                                  .outlet("m_btn_submit", &Screen::m_btn_submit)
                                  .action<&Screen::onButtonActionSubmit>("onButtonActionSubmit:")
                                  .action<&Screen::onButtonActionSure>("onButtonActionSure:")
                                  .action<&Screen::onButtonActionToSecret>("onButtonActionToSecret:");
    return table;
}

void BRVRegisterViewController::viewDidLoad() {
    BRVBaseViewController::viewDidLoad();
    // Only present fields are set up, since fields() drops missing outlets.
    for (const auto& field : fields()) {
        field->setDelegate(selfAs<BRVRegisterViewController>());
        BRVStatusUtility::dealUITextFieldPlaceholderColor(*field);
    }
    setCustomTitle("注册");
    setScreenName("注册");
    createBackButton();
    // Submit uses this action, so viewDidLoad must have run before any submit.
    m_action_register = makeAction<BRVRegisterAction>(*this);
}

// The strip stays at the top on every screen.
void BRVRegisterViewController::createBackButton() {
    createBackButtonAt(0, 0);
}

void BRVRegisterViewController::onButtonActionBack(std::shared_ptr<ui::Control>) {
    LoginReturn::back(*this);
}

std::vector<std::shared_ptr<ui::TextField>> BRVRegisterViewController::fields() const {
    std::vector<std::shared_ptr<ui::TextField>> present;
    for (const auto& field :
         {m_textField_email, m_textField_password, m_textField_nickname, m_textField_mobile}) {
        if (field)
            present.push_back(field);
    }
    return present;
}

std::string* BRVRegisterViewController::capturedText(const ui::TextField& textField) {
    if (&textField == m_textField_email.get())
        return &m_str_email;
    if (&textField == m_textField_password.get())
        return &m_str_password;
    if (&textField == m_textField_nickname.get())
        return &m_str_nickname;
    if (&textField == m_textField_mobile.get())
        return &m_str_mobile;
    // Any other field has no captured text, so its end of editing changes nothing.
    return nullptr;
}

void BRVRegisterViewController::textFieldDidEndEditing(ui::TextField& textField) {
    if (auto* captured = capturedText(textField))
        *captured = JRTStringUtility::strOrEmpty(textField.text());
}

bool BRVRegisterViewController::textFieldShouldReturn(ui::TextField& textField) {
    auto order = fields();
    auto at = std::find_if(order.begin(), order.end(),
                           [&](const auto& field) { return field.get() == &textField; });
    // Return on the last present field, or on a field not in the list, dismisses the keyboard
    // instead of moving on.
    if (at != order.end() && at + 1 != order.end())
        (*(at + 1))->becomeFirstResponder();
    else
        textField.resignFirstResponder();
    return true;
}

void BRVRegisterViewController::onButtonActionSubmit(std::shared_ptr<ui::Control>) {
    // Ends editing first, so the text of the field still being edited is captured by
    // textFieldDidEndEditing before the checks read it.
    for (const auto& field : fields())
        field->resignFirstResponder();
    // What was checked is what is sent: the texts without surrounding white space.
    m_str_email = trimmedString(m_str_email);
    m_str_password = trimmedString(m_str_password);
    m_str_nickname = trimmedString(m_str_nickname);
    m_str_mobile = trimmedString(m_str_mobile);
    // Each pair is a failing condition and its message. The conditions follow the form from top to
    // bottom with the privacy tick last, and a missing tick button counts as not ticked.
    bool passes = FormChecks::pass({
        {m_str_email.empty(), "Email必须填写"},
        {FormChecks::characterCount(m_str_email) > emailLimit, "Email不能超过256字"},
        {!JRTStringUtility::isEmail(m_str_email), "Email不符合标准"},
        {m_str_password.empty(), "密码必须填写"},
        {!JRTStringUtility::isPassword(m_str_password), "密码不符合规格：最少6位，最多255位，不包含特殊字符"},
        {m_str_nickname.empty(), "昵称必须填写"},
        {!JRTStringUtility::isNickName(m_str_nickname),
         "昵称不符合规格：最少3位，最多32位，必须使用汉字，字母或数字"},
        {m_str_mobile.empty(), "手机号码必须填写"},
        {!JRTStringUtility::isMobileNum(m_str_mobile), "手机号码不符合标准"},
        {!m_btn_policy || !m_btn_policy->isSelected(), "请阅读并同意隐私条款"},
    });
    if (passes)
        m_action_register->requestRegister();
}

// The button's selected state is the privacy tick; each tap flips it.
void BRVRegisterViewController::onButtonActionSure(std::shared_ptr<ui::Control>) {
    if (m_btn_policy)
        m_btn_policy->setSelected(!m_btn_policy->isSelected());
}

void BRVRegisterViewController::onButtonActionToSecret(std::shared_ptr<ui::Control>) {
    Go2PageUtility::go2PolicyViewController(self(), true);
}

core::Dictionary BRVRegisterViewController::onRequestRegisterAction() {
    // The texts sent are the trimmed ones from the last submit.
    return FormChecks::withDeviceToken({{"nickName", m_str_nickname},
                                        {"password", m_str_password},
                                        {"phoneNumber", m_str_mobile},
                                        {"emailAddress", m_str_email}});
}

void BRVRegisterViewController::onResponseRegisterSuccess(const std::shared_ptr<BRVMemberData>&) {
    LoginReturn::afterRegistration(*this);
}

void BRVRegisterViewController::onResponseRegisterFail() {
    BRVStatusUtility::showAlert("提示", "注册失败，请稍后再试", {}, "确定");
}
