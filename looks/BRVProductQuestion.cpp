/*
 * Keeps the typed question apart from the prompt shown in its text view: beginning to edit swaps
 * the prompt for the stored question, ending stores the trimmed text and brings the prompt back
 * when it is empty, and submitting sends the stored question for the product.
 */
#include "looks/BRVProductQuestion.h"

#include "server/status/BRVStatusUtility.h"
#include "server/status/JRTStringUtility.h"
#include "shell/BRVGAIHelper.h"
#include "shell/BRVInMobiHelper.h"

std::shared_ptr<BRVProductQuestion> BRVProductQuestion::make(std::shared_ptr<ui::TextView> textView) {
    auto question = std::make_shared<BRVProductQuestion>();
    question->m_textField = std::move(textView);
    // The question object is the text view's delegate, so the editing calls below reach it.
    if (question->m_textField)
        question->m_textField->setDelegate(question);
    question->m_action_sendQuestion = makeAction<BRVSendQuestionAction>(*question);
    return question;
}

void BRVProductQuestion::showPrompt() {
    if (m_textField)
        m_textField->setText(questionPrompt);
}

bool BRVProductQuestion::endEditing() {
    if (!m_textField || !m_textField->isFirstResponder())
        return false;
    m_textField->resignFirstResponder();
    return true;
}

void BRVProductQuestion::onButtonActionHideKeyboard() {
    if (m_textField)
        m_textField->resignFirstResponder();
}

bool BRVProductQuestion::textViewShouldBeginEditing(ui::TextView& textView) {
    // The prompt is never stored, so editing begins from the member's own text, empty at first.
    textView.setText(m_str_question);
    return true;
}

void BRVProductQuestion::textViewDidEndEditing(ui::TextView& textView) {
    m_str_question = trimmedString(textView.text());
    if (m_str_question.empty())
        textView.setText(questionPrompt);
}

void BRVProductQuestion::onButtonActionSubmitQuestion() {
    // Ends any typing before the stored question is checked.
    onButtonActionHideKeyboard();
    if (trimmedString(m_str_question).empty()) {
        BRVStatusUtility::showNotice("请输入问题");
        return;
    }
    // Without a product nothing goes out and no notice is shown.
    if (!m_data_product)
        return;
    BRVGAIHelper::trackClick_productQA();
    BRVInMobiHelper::trackClick_productQA();
    m_action_sendQuestion->requestSendQuestion();
}

core::Dictionary BRVProductQuestion::onRequestSendQuestionAction() {
    // The id is 0 when no product is held.
    return {{"question", m_str_question}, {"productID", m_data_product ? m_data_product->mid : 0}};
}

void BRVProductQuestion::onResponseSendQuestionSuccess() {
    showPrompt();
    BRVStatusUtility::showNotice("您已成功提交问题");
}

void BRVProductQuestion::onResponseSendQuestionFail() {
    BRVStatusUtility::showNotice("提交失败，请重新提交");
}
