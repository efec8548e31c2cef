#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConnections.h"
#include "platform/ui/TextField.h"
#include "server/actions/BRVUpdatePersonalInfoAction.h"
#include "shell/BRVBaseViewController.h"

#include <memory>
#include <string>

// The member's information: the e-mail address, the nickname and mobile number to change (the current
// ones as the fields' placeholders), and the way to the password change. An SNS member changes only the
// mobile number.
class BRVMyPersonalInfoViewController : public BRVBaseViewController,
                                        public ui::LayoutOwner,
                                        public ui::TextFieldDelegate,
                                        public BRVUpdatePersonalInfoActionDelegate {
public:
    static constexpr std::string_view name = "BRVMyPersonalInfoViewController";
    std::string className() const override { return std::string(name); }
    const ui::LayoutConnections& layoutConnections() const override;

    // The strip stays at the top on every screen.
    void createBackButton() override;

protected:
    void viewDidLoad() override;

private:
    // The stored member's values as the placeholders (at set-up also as the values to save and the
    // e-mail address shown); the SNS member's nickname row and password button hidden.
    void showStoredMember(bool atSetUp);

    void onButtonActionModifyPwd(std::shared_ptr<ui::Control> sender);
    void onButtonActionSave(std::shared_ptr<ui::Control> sender);

    void textFieldDidEndEditing(ui::TextField& textField) override;
    bool textFieldShouldReturn(ui::TextField& textField) override;

    core::Dictionary onRequestUpdatePersonalInfoAction() override;
    void onResponseUpdatePersonalInfoSuccess() override;

    std::shared_ptr<BRVUpdatePersonalInfoAction> updateInfoAction;
    std::shared_ptr<ui::TextField> m_textField_mobile;
    std::shared_ptr<ui::TextField> m_textField_nickname;
    std::shared_ptr<ui::Label> m_label_email;
    std::shared_ptr<ui::Button> m_btn_modifyPassword;
    std::shared_ptr<ui::ImageView> m_imgV_nickname;
    std::string l_str_nickname;
    std::string l_str_mobile;
    std::string m_str_nickname;
    std::string m_str_mobile;
};
