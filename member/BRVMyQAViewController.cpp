/*
 * Lists the member's questions and sends new ones. Loading the view starts
 * BRVGetMyQuestionsAction, whose success replaces the whole list, reloads the table and resets the
 * count of new answers. Sending trims and checks the text the field last ended editing with, then
 * starts BRVSendQuestionAction. On success it clears the field and asks for the list again through
 * the same list action.
 */
#include "member/BRVMyQAViewController.h"

#include "member/BRVMyQACell.h"
#include "member/FormChecks.h"
#include "server/engine/BRVDataInterface.h"
#include "server/status/BRVStatusUtility.h"
#include "server/status/JRTStringUtility.h"

namespace {

constexpr const char* screenTitle = "我的问题";

} // namespace

const ui::LayoutConnections& BRVMyQAViewController::layoutConnections() const {
    using Screen = BRVMyQAViewController;
    static const auto table = ui::LayoutConnections()
                                  .outlet("m_textField_question", &Screen::m_textField_question)
                                  .outlet("m_tableView", &Screen::m_tableView)
                                  .action<&Screen::onButtonActionSendQ>("onButtonActionSendQ:")
                                  .action<&Screen::onButtonActionHideKeyboard>("onButtonActionHideKeyboard:");
    return table;
}

void BRVMyQAViewController::viewDidLoad() {
    BRVBaseViewController::viewDidLoad();
    setCustomTitle(screenTitle);
    setScreenName(screenTitle);
    createBackButton();
    // The rows are bubbles: no separators between them.
    if (m_tableView) {
        m_tableView->setDataSource(selfAs<ui::TableViewDataSource>());
        m_tableView->setDelegate(selfAs<ui::TableViewDelegate>());
        m_tableView->setSeparatorStyle(ui::TableViewSeparatorStyle::None);
    }
    // Kept for the screen's life and reused to reload the list after each sent question.
    questionListAction = makeAction<BRVGetMyQuestionsAction>(*this);
    questionListAction->requestGetMyQuestions();
    if (m_textField_question) {
        m_textField_question->setDelegate(selfAs<ui::TextFieldDelegate>());
        BRVStatusUtility::dealUITextFieldPlaceholderColor(*m_textField_question);
    }
}

void BRVMyQAViewController::createBackButton() {
    createBackButtonAt(0, 0);
}

void BRVMyQAViewController::onResponseGetMyQuestionsSuccess(
    const std::vector<std::shared_ptr<BRVMessageData>>& questions) {
    // Seeing the list counts as reading the new answers: the app icon's count is cleared, and so
    // is the stored NotificationNumber that the personal centre's badge shows.
    BRVStatusUtility::cleanAppIconNotificationNumber();
    m_mulArr_message = questions;
    if (m_tableView)
        m_tableView->reloadData();
    BRVDataInterface::setCommonParam("NotificationNumber", 0);
}

int BRVMyQAViewController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(m_mulArr_message.size());
}

std::shared_ptr<ui::TableViewCell> BRVMyQAViewController::cellForRow(ui::TableView& table,
                                                                     ui::IndexPath indexPath) {
    // A reused cell is cast back to BRVMyQACell; when there is none, a new one is loaded with this
    // screen as owner. A null cell is returned as it is.
    auto cell =
        std::dynamic_pointer_cast<BRVMyQACell>(table.dequeueReusableCell(BRVMyQACell::reuseIdentifier));
    if (!cell)
        cell = BRVMyQACell::loadWithOwner(self());
    if (cell)
        cell->setM_data_message(m_mulArr_message.at(static_cast<size_t>(indexPath.row)));
    return cell;
}

double BRVMyQAViewController::heightForRow(ui::TableView&, ui::IndexPath indexPath) {
    // Uses the same measuring as the cell's layout, so each row fits its bubbles.
    return BRVMyQACell::cellHeightByMessageData(m_mulArr_message.at(static_cast<size_t>(indexPath.row)));
}

// Tapping a row only dismisses the keyboard.
void BRVMyQAViewController::didSelectRow(ui::TableView&, ui::IndexPath) {
    if (m_textField_question)
        m_textField_question->resignFirstResponder();
}

void BRVMyQAViewController::onButtonActionHideKeyboard(std::shared_ptr<ui::Control>) {
    if (m_textField_question)
        m_textField_question->resignFirstResponder();
}

void BRVMyQAViewController::textFieldDidEndEditing(ui::TextField& textField) {
    // Stored trimmed, so a question of only white space counts as empty.
    m_str_question = trimmedString(JRTStringUtility::strOrEmpty(textField.text()));
}

void BRVMyQAViewController::onButtonActionSendQ(std::shared_ptr<ui::Control>) {
    if (m_textField_question)
        m_textField_question->resignFirstResponder();
    // An empty question fails the first check; one longer than questionLimit fails the second.
    bool passes = FormChecks::pass({
        {m_str_question.empty(), "问题内容不能为空"},
        {FormChecks::characterCount(m_str_question) > questionLimit, "问题内容不能超过300字"},
    });
    if (!passes)
        return;
    sendQuestionAction = makeAction<BRVSendQuestionAction>(*this);
    sendQuestionAction->requestSendQuestion();
}

core::Dictionary BRVMyQAViewController::onRequestSendQuestionAction() {
    return {{"question", m_str_question}};
}

// The question sent leaves the field, and its text with it, so that it is not sent twice.
void BRVMyQAViewController::onResponseSendQuestionSuccess() {
    if (m_textField_question)
        m_textField_question->setText(std::string());
    m_str_question.clear();
    BRVStatusUtility::showNotice("您已成功提交问题");
    // Reloads through the action made in viewDidLoad, so the new question shows in the list.
    questionListAction->requestGetMyQuestions();
}
