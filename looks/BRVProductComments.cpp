/*
 * Pages a product's comments into a table. showProduct stores the product and asks for a page;
 * onRequestGetCommentsAction builds each request from the product id and the page after the last
 * one received. Accepted replies are appended and the table reloads. willDisplayCell asks for the
 * next page when the last held row appears and the server reports more. m_bool_commentsInFlight
 * keeps one request out at a time and is cleared on success, failure and no-network.
 */
#include "looks/BRVProductComments.h"

#include "looks/BRVCommentCell.h"

std::shared_ptr<BRVProductComments> BRVProductComments::make() {
    auto comments = std::make_shared<BRVProductComments>();
    // requestComments calls through this action, and only make sets it.
    comments->m_action_getComments = makeAction<BRVGetCommentsAction>(*comments);
    return comments;
}

std::shared_ptr<ui::TableView> BRVProductComments::makeTable(ui::Rect frame) {
    // Each call replaces the held table, so new pages reload only the newest one.
    m_tableView_comments = std::make_shared<ui::TableView>(frame);
    m_tableView_comments->setBackgroundColor(ui::Color::clear());
    m_tableView_comments->setSeparatorStyle(ui::TableViewSeparatorStyle::None);
    m_tableView_comments->setDataSource(selfAs<BRVProductComments>());
    m_tableView_comments->setDelegate(selfAs<BRVProductComments>());
    return m_tableView_comments;
}

void BRVProductComments::showProduct(std::shared_ptr<BRVProductData> product) {
    m_data_product = std::move(product);
    requestComments();
}

void BRVProductComments::requestComments() {
    // With no product, or a page already on its way, nothing is sent, so scrolling past the last
    // row again and again sends one request.
    if (!m_data_product || m_bool_commentsInFlight)
        return;
    m_bool_commentsInFlight = true;
    m_action_getComments->requestGetComments();
}

core::Dictionary BRVProductComments::onRequestGetCommentsAction() {
    // pageNumber is the page after the last one accepted: after page 2 is held it asks for page 3,
    // six comments a page.
    return {{"productID", m_data_product ? m_data_product->mid : 0},
            {"pageNumber", m_int_pageNumber + 1},
            {"pageSize", m_int_pageSize}};
}

// A page that names no number is the one asked for; a page already held (a repeated reply) is not added
// again.
void BRVProductComments::onResponseGetCommentsSuccess(std::shared_ptr<BRVCommentPageData> page) {
    m_bool_commentsInFlight = false;
    if (!page)
        return;
    // Say page 2 is held: a reply naming page 0 counts as page 3 and is added, while a reply
    // naming page 2 is dropped below as a repeat.
    int number = page->mcurrentPage > 0 ? page->mcurrentPage : m_int_pageNumber + 1;
    if (number <= m_int_pageNumber)
        return;
    // The total comes only from accepted pages, so a dropped repeat leaves it unchanged.
    m_int_totalCount = page->mtotalCount;
    m_int_pageNumber = number;
    m_arr_comments.insert(m_arr_comments.end(), page->mcommentsArray.begin(), page->mcommentsArray.end());
    if (m_tableView_comments)
        m_tableView_comments->reloadData();
}

int BRVProductComments::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(m_arr_comments.size());
}

std::shared_ptr<ui::TableViewCell> BRVProductComments::cellForRow(ui::TableView&, ui::IndexPath indexPath) {
    auto cell = BRVCommentCell::loadWithOwner(selfAs<core::Object>());
    // A null cell is returned as is; a row outside the held comments gets an unfilled cell.
    if (cell && indexPath.row >= 0 && static_cast<size_t>(indexPath.row) < m_arr_comments.size())
        cell->setM_data_comment(m_arr_comments[static_cast<size_t>(indexPath.row)]);
    return cell;
}

double BRVProductComments::heightForRow(ui::TableView&, ui::IndexPath indexPath) {
    if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= m_arr_comments.size())
        return 0;
    // Each row is as tall as the cell class measures for its comment, so heights vary by comment.
    return BRVCommentCell::cellHeightByCommentData(m_arr_comments[static_cast<size_t>(indexPath.row)]);
}

// Showing the last comment held asks the next page while the server holds more.
void BRVProductComments::willDisplayCell(ui::TableView&, ui::TableViewCell&, ui::IndexPath indexPath) {
    auto held = static_cast<int>(m_arr_comments.size());
    // Say 6 are held of 14: showing row 5 asks for page 2. Once all 14 are held, row 13 asks for
    // nothing more.
    if (indexPath.row + 1 == held && held < m_int_totalCount)
        requestComments();
}
