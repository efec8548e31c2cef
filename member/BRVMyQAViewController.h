/*
 * Declares the Q&A screen as data source and delegate of its table, and as delegate of its
 * question field and of both actions. The list in m_mulArr_message is the only source for the row
 * count, the cells and the heights. m_str_question carries the field's trimmed text from end of
 * editing to sending.
 */
#pragma once

#include "platform/ui/LayoutConnections.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "server/actions/BRVGetMyQuestionsAction.h"
#include "server/actions/BRVSendQuestionAction.h"
#include "shell/BRVBaseViewController.h"

#include <memory>
#include <string>
#include <vector>

// The member's questions with the school's answers, and a field to ask a new question. The list clears the
// count of new answers.
class BRVMyQAViewController : public BRVBaseViewController,
                              public ui::LayoutOwner,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate,
                              public ui::TextFieldDelegate,
                              public BRVGetMyQuestionsActionDelegate,
                              public BRVSendQuestionActionDelegate {
public:
    // The longest question, in characters as a person counts them.
    static constexpr size_t questionLimit = 300;

    static constexpr std::string_view name = "BRVMyQAViewController";
    std::string className() const override { return std::string(name); }
    const ui::LayoutConnections& layoutConnections() const override;

    // The strip stays at the top on every screen.
    void createBackButton() override;

protected:
    void viewDidLoad() override;

private:
    void onButtonActionSendQ(std::shared_ptr<ui::Control> sender);
    void onButtonActionHideKeyboard(std::shared_ptr<ui::Control> sender);
    void textFieldDidEndEditing(ui::TextField& textField) override;

    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, ui::IndexPath indexPath) override;
    double heightForRow(ui::TableView& table, ui::IndexPath indexPath) override;
    void didSelectRow(ui::TableView& table, ui::IndexPath indexPath) override;

    // The list request takes no parameters, so its body is empty.
    core::Dictionary onRequestGetMyQuestionsAction() override { return {}; }
    void
    onResponseGetMyQuestionsSuccess(const std::vector<std::shared_ptr<BRVMessageData>>& questions) override;

    core::Dictionary onRequestSendQuestionAction() override;
    void onResponseSendQuestionSuccess() override;

    std::shared_ptr<BRVSendQuestionAction> sendQuestionAction;
    // Made once in viewDidLoad and reused for the reload after a sent question.
    std::shared_ptr<BRVGetMyQuestionsAction> questionListAction;
    std::shared_ptr<ui::TextField> m_textField_question;
    std::shared_ptr<ui::TableView> m_tableView;
    // Replaced whole by each list response; rows index straight into it.
    std::vector<std::shared_ptr<BRVMessageData>> m_mulArr_message;
    std::string m_str_question;
};
