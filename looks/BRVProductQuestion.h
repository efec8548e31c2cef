#pragma once

#include "platform/core/Object.h"
#include "platform/ui/TextView.h"
#include "server/actions/BRVSendQuestionAction.h"
#include "server/data/BRVProductData.h"

#include <memory>
#include <string>

// The member's question about the product, typed on the question panel: a prompt stands in its place while
// nothing is typed, and a question with text goes out when submitted; its outcome is told.
class BRVProductQuestion final : public core::Object,
                                 public BRVSendQuestionActionDelegate,
                                 public ui::TextViewDelegate {
public:
    static constexpr const char* questionPrompt = "对产品有疑问？\n马上问！看明星彩妆师如何回答";

    static std::shared_ptr<BRVProductQuestion> make(std::shared_ptr<ui::TextView> textView);

    // The question is about the product from now on.
    void showProduct(std::shared_ptr<BRVProductData> product) { m_data_product = std::move(product); }
    void showPrompt();
    // Ends the typing; false when there was none.
    bool endEditing();

    // The layout's actions.
    void onButtonActionHideKeyboard();
    void onButtonActionSubmitQuestion();

private:
    core::Dictionary onRequestSendQuestionAction() override;
    void onResponseSendQuestionSuccess() override;
    void onResponseSendQuestionFail() override;
    void onResponseSendQuestionNoNetFail() override { onResponseSendQuestionFail(); }

    bool textViewShouldBeginEditing(ui::TextView& textView) override;
    void textViewDidEndEditing(ui::TextView& textView) override;

    std::shared_ptr<ui::TextView> m_textField;
    std::string m_str_question;
    std::shared_ptr<BRVProductData> m_data_product;
    std::shared_ptr<BRVSendQuestionAction> m_action_sendQuestion;
};
