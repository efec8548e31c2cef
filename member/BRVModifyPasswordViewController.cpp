/*
 * Collects the current and the new password in two text fields and sends them as a reset-password
 * request. Each field stores its text as it ends editing. The save button first resigns both
 * fields, so an edit still in progress ends before the strings are trimmed and checked. Only when
 * every check passes does it track the click and start a BRVResetPasswordAction. That action takes
 * the request's body from onRequestResetPasswordAction and answers through the success or fail
 * callback, each shown as an alert.
 */
#include "member/BRVModifyPasswordViewController.h"

#include "member/FormChecks.h"
#include "server/status/BRVStatusUtility.h"
#include "server/status/JRTStringUtility.h"
#include "shell/BRVGAIHelper.h"
#include "shell/BRVInMobiHelper.h"

// Built once on the first call and shared by every instance; the names bind the layout's two
// fields and the save action to these members.
const ui::LayoutConnections& BRVModifyPasswordViewController::layoutConnections() const {
    using Screen = BRVModifyPasswordViewController;
    static const auto table = ui::LayoutConnections()
                                  .outlet("m_textField_oldPassword", &Screen::m_textField_oldPassword)
                                  .outlet("m_textField_newPassword", &Screen::m_textField_newPassword)
                                  .action<&Screen::onButtonActionSave>("onButtonActionSave:");
    return table;
}

void BRVModifyPasswordViewController::viewDidLoad() {
    BRVBaseViewController::viewDidLoad();
    setCustomTitle("密码设置");
    setScreenName("密码设置");
    createBackButton();
    auto me = selfAs<BRVModifyPasswordViewController>();
    // Either field may be missing from the layout, so a null one is skipped.
    for (const auto& field : {m_textField_oldPassword, m_textField_newPassword}) {
        if (!field)
            continue;
        // With this screen as delegate, end of editing and the return key reach the handlers
        // below.
        field->setDelegate(me);
        BRVStatusUtility::dealUITextFieldPlaceholderColor(*field);
    }
}

// Any field other than the old-password one is taken as the new-password field; the text is kept
// untrimmed until save.
void BRVModifyPasswordViewController::textFieldDidEndEditing(ui::TextField& textField) {
    auto text = JRTStringUtility::strOrEmpty(textField.text());
    if (&textField == m_textField_oldPassword.get())
        m_str_oldPassword = std::move(text);
    else
        m_str_newPassword = std::move(text);
}

// Return on the old-password field moves on to the new one; return anywhere else dismisses the
// keyboard.
bool BRVModifyPasswordViewController::textFieldShouldReturn(ui::TextField& textField) {
    if (&textField == m_textField_oldPassword.get() && m_textField_newPassword)
        m_textField_newPassword->becomeFirstResponder();
    else if (m_textField_newPassword)
        m_textField_newPassword->resignFirstResponder();
    return true;
}

void BRVModifyPasswordViewController::onButtonActionSave(std::shared_ptr<ui::Control>) {
    for (const auto& field : {m_textField_oldPassword, m_textField_newPassword}) {
        if (field)
            field->resignFirstResponder();
    }
    // What was checked is what is sent: the passwords without surrounding white space, as login sends them.
    m_str_oldPassword = trimmedString(m_str_oldPassword);
    m_str_newPassword = trimmedString(m_str_newPassword);
    // Example: an old password of only spaces trims to empty and fails the first check.
    bool passes = FormChecks::pass({
        {m_str_oldPassword.empty(), "旧密码必须填写", "确认"},
        {m_str_newPassword.empty(), "新密码必须填写", "确认"},
        {!JRTStringUtility::isPassword(m_str_newPassword),
         "新密码不符合规格：最少6位，最多255位，不包含特殊字符"},
    });
    // On any failed check nothing is sent and no click is tracked.
    if (!passes)
        return;
    BRVGAIHelper::trackClick_changePassword();
    BRVInMobiHelper::trackClick_changePassword();
    // Held in a member, so a new save replaces the action of the one before.
    resetPasswordAction = makeAction<BRVResetPasswordAction>(*this);
    resetPasswordAction->requestResetPassword();
}

// Sends the trimmed strings that the save checked.
core::Dictionary BRVModifyPasswordViewController::onRequestResetPasswordAction() {
    return {{"newPassword", m_str_newPassword}, {"currentPassword", m_str_oldPassword}};
}

void BRVModifyPasswordViewController::onResponseResetPasswordSuccess() {
    BRVStatusUtility::showAlert("提示", "修改密码成功", {}, "确定");
}

void BRVModifyPasswordViewController::onResponseResetPasswordFail() {
    BRVStatusUtility::showAlert("提示", "修改密码失败，请稍后再试", {}, "确定");
}
