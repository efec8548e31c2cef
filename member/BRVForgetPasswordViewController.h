/*
 * Declares the screen that collects an e-mail address and submits it through
 * BRVForgetPasswordAction. The screen is the action's delegate both for the request's parameters
 * and for its outcome. The layout connects the text field and the submit button by name. The raw
 * field text lives in m_str_email, and l_str_email holds the trimmed copy that passed the checks.
 */
#pragma once

#include "platform/ui/LayoutConnections.h"
#include "platform/ui/TextField.h"
#include "server/actions/BRVForgetPasswordAction.h"
#include "shell/BRVBaseViewController.h"

#include <memory>
#include <string>

// The forgotten-password form: the member's e-mail address, to which the web API mails the password.
class BRVForgetPasswordViewController : public BRVBaseViewController,
                                        public ui::LayoutOwner,
                                        public ui::TextFieldDelegate,
                                        public BRVForgetPasswordActionDelegate {
public:
    static constexpr std::string_view name = "BRVForgetPasswordViewController";
    std::string className() const override { return std::string(name); }
    const ui::LayoutConnections& layoutConnections() const override;

protected:
    void viewDidLoad() override;

private:
    void onButtonActionSubmit(std::shared_ptr<ui::Control> sender);

    void textFieldDidEndEditing(ui::TextField& textField) override;
    bool textFieldShouldReturn(ui::TextField& textField) override;

    // The address goes out under the emailAddress key; l_str_email is only set on submit, so the
    // action must be started after that.
    core::Dictionary onRequestForgetPasswordAction() override { return {{"emailAddress", l_str_email}}; }
    void onResponseForgetPasswordSuccess() override;
    void onResponseForgetPasswordFail() override;
    // Having no connection shows the same retry alert as a refused submission.
    void onResponseForgetPasswordNoNetFail() override { onResponseForgetPasswordFail(); }

    // Held so the action stays alive while its request is running.
    std::shared_ptr<BRVForgetPasswordAction> forgetPasswordAction;
    std::shared_ptr<ui::TextField> m_textField_email;
    std::string l_str_email;
    std::string m_str_email;
};
