/*
 * Checks the typed e-mail address and hands it to a forgotten-password action, then reports in an
 * alert whether the submission went through. The field's delegate copies its text into m_str_email
 * when editing ends. The submit button first takes the focus away from the field, so that this
 * copy happens, then trims the text into l_str_email. Only a non-empty, well-formed address starts
 * the action, and the action reads that address back through onRequestForgetPasswordAction.
 */
#include "member/BRVForgetPasswordViewController.h"

#include "member/FormChecks.h"
#include "server/status/BRVStatusUtility.h"
#include "server/status/JRTStringUtility.h"

const ui::LayoutConnections& BRVForgetPasswordViewController::layoutConnections() const {
    using Screen = BRVForgetPasswordViewController;
    // Built once on first use and shared by every instance; it binds the layout's outlet and
    // action names to this class's member and handler.
    static const auto table = ui::LayoutConnections()
                                  .outlet("m_textField_email", &Screen::m_textField_email)
                                  .action<&Screen::onButtonActionSubmit>("onButtonActionSubmit:");
    return table;
}

void BRVForgetPasswordViewController::viewDidLoad() {
    BRVBaseViewController::viewDidLoad();
    setCustomTitle("忘记密码");
    setScreenName("忘记密码");
    createBackButton();
    // The outlet is checked because the layout may leave it unconnected, in which case the screen
    // loads without a delegate or placeholder styling.
    if (m_textField_email) {
        m_textField_email->setDelegate(selfAs<BRVForgetPasswordViewController>());
        BRVStatusUtility::dealUITextFieldPlaceholderColor(*m_textField_email);
    }
}

void BRVForgetPasswordViewController::textFieldDidEndEditing(ui::TextField& textField) {
    m_str_email = JRTStringUtility::strOrEmpty(textField.text());
}

bool BRVForgetPasswordViewController::textFieldShouldReturn(ui::TextField& textField) {
    textField.resignFirstResponder();
    return true;
}

void BRVForgetPasswordViewController::onButtonActionSubmit(std::shared_ptr<ui::Control>) {
    // Giving up the focus ends editing, which refreshes m_str_email with what is on screen before
    // it is read.
    if (m_textField_email)
        m_textField_email->resignFirstResponder();
    // The trimmed copy is what gets checked and sent; m_str_email keeps the raw text.
    l_str_email = trimmedString(m_str_email);
    bool passes = FormChecks::pass({
        {l_str_email.empty(), "请输入邮箱"},
        {!JRTStringUtility::isEmail(l_str_email), "请输入正确的邮箱地址"},
    });
    if (!passes)
        return;
    // A fresh action is made for each valid submit and replaces the one held before.
    forgetPasswordAction = makeAction<BRVForgetPasswordAction>(*this);
    forgetPasswordAction->requestForgetPassword();
}

void BRVForgetPasswordViewController::onResponseForgetPasswordSuccess() {
    BRVStatusUtility::showAlert("提示", "成功提交，请注意查收邮件", {}, "确定");
}

void BRVForgetPasswordViewController::onResponseForgetPasswordFail() {
    BRVStatusUtility::showAlert("提示", "提交失败，请再次提交", {}, "确定");
}
