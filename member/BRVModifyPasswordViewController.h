/*
 * Declares the password-change screen. It owns its layout outlets and acts as delegate of its own
 * text fields and of the reset-password action it starts. It keeps the two typed passwords between
 * editing and saving.
 */
#pragma once

#include "platform/ui/LayoutConnections.h"
#include "platform/ui/TextField.h"
#include "server/actions/BRVResetPasswordAction.h"
#include "shell/BRVBaseViewController.h"

#include <memory>
#include <string>

// The password change: the current password and the new one. The web API answers with a new token.
class BRVModifyPasswordViewController : public BRVBaseViewController,
                                        public ui::LayoutOwner,
                                        public ui::TextFieldDelegate,
                                        public BRVResetPasswordActionDelegate {
public:
    static constexpr std::string_view name = "BRVModifyPasswordViewController";
    std::string className() const override { return std::string(name); }
    const ui::LayoutConnections& layoutConnections() const override;

protected:
    void viewDidLoad() override;

private:
    void onButtonActionSave(std::shared_ptr<ui::Control> sender);

    void textFieldDidEndEditing(ui::TextField& textField) override;
    bool textFieldShouldReturn(ui::TextField& textField) override;

    core::Dictionary onRequestResetPasswordAction() override;
    void onResponseResetPasswordSuccess() override;
    void onResponseResetPasswordFail() override;
    // Having no network is shown the same as any other failure.
    void onResponseResetPasswordNoNetFail() override { onResponseResetPasswordFail(); }

    // Owned by the screen while the request runs; replaced on each save.
    std::shared_ptr<BRVResetPasswordAction> resetPasswordAction;
    std::shared_ptr<ui::TextField> m_textField_oldPassword;
    std::shared_ptr<ui::TextField> m_textField_newPassword;
    // Set as each field ends editing and trimmed at save; these are what the request sends.
    std::string m_str_oldPassword;
    std::string m_str_newPassword;
};
