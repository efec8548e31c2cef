/*
 * Declares the registration screen. The text fields' delegate methods feed the m_str_ strings, the
 * submit action checks them, and the register action's delegate methods supply the request and
 * handle its answer.
 */
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/LayoutConnections.h"
#include "platform/ui/TextField.h"
#include "server/actions/BRVRegisterAction.h"
#include "shell/BRVBaseViewController.h"

#include <memory>
#include <string>

// The registration form: e-mail address, password, nickname, mobile number and the tick that accepts the
// privacy terms. After a registration it returns as the login screen does.
class BRVRegisterViewController : public BRVBaseViewController,
                                  public ui::LayoutOwner,
                                  public ui::TextFieldDelegate,
                                  public BRVRegisterActionDelegate {
public:
    static constexpr std::string_view name = "BRVRegisterViewController";
    std::string className() const override { return std::string(name); }
    const ui::LayoutConnections& layoutConnections() const override;

    void createBackButton() override;
    void onButtonActionBack(std::shared_ptr<ui::Control> sender) override;

protected:
    void viewDidLoad() override;

private:
    void onButtonActionSubmit(std::shared_ptr<ui::Control> sender);
    void onButtonActionSure(std::shared_ptr<ui::Control> sender);
    void onButtonActionToSecret(std::shared_ptr<ui::Control> sender);

    void textFieldDidEndEditing(ui::TextField& textField) override;
    bool textFieldShouldReturn(ui::TextField& textField) override;

    core::Dictionary onRequestRegisterAction() override;
    void onResponseRegisterSuccess(const std::shared_ptr<BRVMemberData>& member) override;
    void onResponseRegisterFail() override;
    // A failure without network shows the same alert as any other failed registration.
    void onResponseRegisterNoNetFail() override { onResponseRegisterFail(); }

    // The four fields in their order of focus.
    std::vector<std::shared_ptr<ui::TextField>> fields() const;
    // Where the field's text is captured.
    std::string* capturedText(const ui::TextField& textField);

    // Its selected state is the acceptance of the privacy terms, flipped by onButtonActionSure and
    // required by the submit checks.
    std::shared_ptr<ui::Button> m_btn_policy;
    std::shared_ptr<ui::TextField> m_textField_email;
    std::shared_ptr<ui::TextField> m_textField_password;
    std::shared_ptr<ui::TextField> m_textField_nickname;
    std::shared_ptr<ui::TextField> m_textField_mobile;
    std::shared_ptr<ui::Button> m_btn_submit;
    // Filled when a field's editing ends, trimmed on submit and sent as they are then.
    std::string m_str_email;
    std::string m_str_password;
    std::string m_str_nickname;
    std::string m_str_mobile;
    // Created in viewDidLoad with this screen as its delegate; null before that.
    std::shared_ptr<BRVRegisterAction> m_action_register;
};
