/*
 * Lets the member edit the nickname and mobile number, shows the stored member's values and e-mail
 * address, and links to the password change. Edits land in m_str_* as editing ends. The save
 * button trims them into l_str_*, checks them, and sends those through
 * BRVUpdatePersonalInfoAction, which reads its body from onRequestUpdatePersonalInfoAction. For an
 * SNS member the nickname row is hidden and the stored nickname replaces any typed one. After a
 * successful save the fields are cleared and showStoredMember(false) refreshes the placeholders.
 */
#include "member/BRVMyPersonalInfoViewController.h"

#include "member/FormChecks.h"
#include "member/SNSMember.h"
#include "server/status/BRVStatusUtility.h"
#include "server/status/JRTStringUtility.h"
#include "shell/Go2PageUtility.h"

namespace {

constexpr const char* screenTitle = "个人信息";
// Top inset of the title in the back strip; passed to createBackButtonAt with an x of 0.
constexpr double backStripTitleTopInset = 4;

// The field's text without surrounding white space, as stored at end of editing.
std::string trimmedText(const ui::TextField& field) {
    return trimmedString(JRTStringUtility::strOrEmpty(field.text()));
}

} // namespace

const ui::LayoutConnections& BRVMyPersonalInfoViewController::layoutConnections() const {
    using Screen = BRVMyPersonalInfoViewController;
    static const auto table = ui::LayoutConnections()
                                  .outlet("m_textField_mobile", &Screen::m_textField_mobile)
                                  .outlet("m_textField_nickname", &Screen::m_textField_nickname)
                                  .outlet("m_label_email", &Screen::m_label_email)
                                  .outlet("m_btn_modifyPassword", &Screen::m_btn_modifyPassword)
                                  .outlet("m_imgV_nickname", &Screen::m_imgV_nickname)
                                  .action<&Screen::onButtonActionModifyPwd>("onButtonActionModifyPwd:")
                                  .action<&Screen::onButtonActionSave>("onButtonActionSave:");
    return table;
}

void BRVMyPersonalInfoViewController::viewDidLoad() {
    BRVBaseViewController::viewDidLoad();
    setCustomTitle(screenTitle);
    setScreenName(screenTitle);
    createBackButton();
    // The nickname field gets the delegate even for SNS members; showStoredMember hides it right
    // after.
    for (const auto& field : {m_textField_nickname, m_textField_mobile}) {
        if (!field)
            continue;
        field->setDelegate(selfAs<ui::TextFieldDelegate>());
        BRVStatusUtility::dealUITextFieldPlaceholderColor(*field);
    }
    showStoredMember(true);
}

void BRVMyPersonalInfoViewController::createBackButton() {
    createBackButtonAt(0, backStripTitleTopInset);
}

// With no stored member nothing changes. At set-up the stored mobile and nickname also become the
// values to save, so saving without edits resends them. Later calls change only placeholders,
// except for an SNS member's nickname, which follows the stored one on every call.
void BRVMyPersonalInfoViewController::showStoredMember(bool atSetUp) {
    auto member = BRVStatusUtility::userData();
    if (!member)
        return;
    if (!member->mmoblilePhone.empty()) {
        if (m_textField_mobile)
            m_textField_mobile->setPlaceholder(member->mmoblilePhone);
        if (atSetUp)
            m_str_mobile = member->mmoblilePhone;
    }
    bool isSNSMember = SNSMember::is(*member);
    auto hideForSNSMember = [isSNSMember](const auto& row) {
        if (row)
            row->setHidden(isSNSMember);
    };
    hideForSNSMember(m_btn_modifyPassword);
    hideForSNSMember(m_textField_nickname);
    hideForSNSMember(m_imgV_nickname);
    // An SNS member's nickname is not put in as a placeholder, since that row is hidden.
    if (!isSNSMember && !member->mnikename.empty() && m_textField_nickname)
        m_textField_nickname->setPlaceholder(member->mnikename);
    if (atSetUp || isSNSMember)
        m_str_nickname = member->mnikename;
    if (atSetUp && m_label_email)
        m_label_email->setText(member->memail);
}

void BRVMyPersonalInfoViewController::onButtonActionModifyPwd(std::shared_ptr<ui::Control>) {
    Go2PageUtility::go2ModifyPasswordViewController(self());
}

void BRVMyPersonalInfoViewController::textFieldDidEndEditing(ui::TextField& textField) {
    if (&textField == m_textField_nickname.get()) {
        auto member = BRVStatusUtility::userData();
        // For an SNS member the stored nickname is kept, whatever was typed.
        m_str_nickname = member && SNSMember::is(*member) ? member->mnikename : trimmedText(textField);
    } else if (&textField == m_textField_mobile.get()) {
        m_str_mobile = trimmedText(textField);
    }
}

// Return on the nickname moves to the mobile field; return elsewhere, or with no mobile field,
// dismisses the keyboard.
bool BRVMyPersonalInfoViewController::textFieldShouldReturn(ui::TextField& textField) {
    if (&textField == m_textField_nickname.get() && m_textField_mobile)
        m_textField_mobile->becomeFirstResponder();
    else
        textField.resignFirstResponder();
    return true;
}

void BRVMyPersonalInfoViewController::onButtonActionSave(std::shared_ptr<ui::Control>) {
    for (const auto& field : {m_textField_nickname, m_textField_mobile}) {
        if (field)
            field->resignFirstResponder();
    }
    auto member = BRVStatusUtility::userData();
    bool isSNSMember = member && SNSMember::is(*member);
    // For an SNS member l_str_nickname is left as an earlier save set it, so on a first save it is
    // empty.
    if (!isSNSMember)
        l_str_nickname = trimmedString(m_str_nickname);
    l_str_mobile = trimmedString(m_str_mobile);
    // A non-SNS member must give a nickname or a mobile number, and any one given must pass its
    // format check; both empty fails with the nickname message. An SNS member must give a mobile
    // number that passes isMobileNum.
    bool passes = isSNSMember
                      ? FormChecks::pass({
                            {l_str_mobile.empty(), "手机号码必须填写", "确认"},
                            {!JRTStringUtility::isMobileNum(l_str_mobile), "手机号码不符合标准", "确认"},
                        })
                      : FormChecks::pass({
                            {l_str_nickname.empty() && l_str_mobile.empty(), "昵称必须填写", "确认"},
                            {!l_str_nickname.empty() && !JRTStringUtility::isNickName(l_str_nickname),
                             "昵称不符合标准", "确认"},
                            {!l_str_mobile.empty() && !JRTStringUtility::isMobileNum(l_str_mobile),
                             "手机号码不符合标准", "确认"},
                        });
    if (!passes)
        return;
    updateInfoAction = makeAction<BRVUpdatePersonalInfoAction>(*this);
    updateInfoAction->requestUpdatePersonalInfo();
}

core::Dictionary BRVMyPersonalInfoViewController::onRequestUpdatePersonalInfoAction() {
    // Sends the values trimmed at the last save; one left empty is sent as an empty string.
    return {{"nickName", l_str_nickname}, {"phoneNumber", l_str_mobile}};
}

// Emptying the fields lets the refreshed placeholders show. The m_str_* values are kept, so a
// later save without edits sends them again.
void BRVMyPersonalInfoViewController::onResponseUpdatePersonalInfoSuccess() {
    for (const auto& field : {m_textField_nickname, m_textField_mobile}) {
        if (field)
            field->setText(std::string());
    }
    BRVStatusUtility::showNotice("保存成功");
    showStoredMember(false);
}
