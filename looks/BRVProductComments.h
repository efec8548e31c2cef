#pragma once

#include "platform/core/Object.h"
#include "platform/ui/TableView.h"
#include "server/actions/BRVGetCommentsAction.h"
#include "server/data/BRVCommentData.h"
#include "server/data/BRVProductData.h"

#include <memory>
#include <vector>

// The product's comments in a table under the comments tab, asked page by page as the last one held is
// shown. Nothing is asked before the product arrives.
class BRVProductComments final : public core::Object,
                                 public BRVGetCommentsActionDelegate,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
public:
    static std::shared_ptr<BRVProductComments> make();

    // A new table of the comments, filling the frame; it takes the place of the one made before.
    std::shared_ptr<ui::TableView> makeTable(ui::Rect frame);

    // Asks the product's first page.
    void showProduct(std::shared_ptr<BRVProductData> product);

private:
    void requestComments();

    core::Dictionary onRequestGetCommentsAction() override;
    void onResponseGetCommentsSuccess(std::shared_ptr<BRVCommentPageData> page) override;
    void onResponseGetCommentsFail() override { m_bool_commentsInFlight = false; }
    void onResponseGetCommentsNoNetFail() override { m_bool_commentsInFlight = false; }

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath indexPath) override;
    double heightForRow(ui::TableView& table, ui::IndexPath indexPath) override;
    void willDisplayCell(ui::TableView&, ui::TableViewCell&, ui::IndexPath indexPath) override;

    std::shared_ptr<BRVProductData> m_data_product;
    int m_int_pageSize{6};
    // The last comment page received, and the comments the server holds.
    int m_int_pageNumber{0};
    int m_int_totalCount{0};
    // A comment page is on its way.
    bool m_bool_commentsInFlight{false};
    std::vector<std::shared_ptr<BRVCommentData>> m_arr_comments;

    std::shared_ptr<ui::TableView> m_tableView_comments;
    std::shared_ptr<BRVGetCommentsAction> m_action_getComments;
};
