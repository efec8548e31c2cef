/*
 * Fills a comment row from BRVCommentData and measures it. The message label's height and the
 * reported row height both come from contentHeight, so the label and the row agree.
 */
#include "looks/BRVCommentCell.h"

#include "looks/LayoutCell.h"
#include "server/status/JRTStringUtility.h"

#include <algorithm>

const ui::LayoutConnections& BRVCommentCell::layoutConnections() const {
    static const auto table = ui::LayoutConnections()
                                  .outlet("m_label_user", &BRVCommentCell::m_label_user)
                                  .outlet("m_label_time", &BRVCommentCell::m_label_time)
                                  .outlet("m_label_content", &BRVCommentCell::m_label_content);
    return table;
}

std::shared_ptr<BRVCommentCell> BRVCommentCell::loadWithOwner(const std::shared_ptr<core::Object>& owner) {
    // The layout is found by the class name.
    return looks::lastCellOfLayout<BRVCommentCell>("BRVCommentCell", owner);
}

void BRVCommentCell::setM_data_comment(const std::shared_ptr<BRVCommentData>& comment) {
    auto setText = [](const std::shared_ptr<ui::Label>& label, const std::string& text) {
        if (label)
            label->setText(text);
    };
    // A null comment clears every label instead of leaving a reused cell's old text.
    setText(m_label_user, comment ? comment->muserName : std::string());
    setText(m_label_time, comment ? comment->mdate : std::string());
    setText(m_label_content, comment ? comment->mmessage : std::string());
    if (m_label_content) {
        auto frame = m_label_content->frame();
        // Only the height changes; the label keeps its layout position and width.
        frame.size.height = contentHeight(comment);
        m_label_content->setFrame(frame);
    }
}

double BRVCommentCell::cellHeightByCommentData(const std::shared_ptr<BRVCommentData>& comment) {
    // A 30-point message gives max(90, 76) = 90; no message gives max(60, 76) = 76.
    return std::max(contentHeight(comment) + rowPadding, minimumRowHeight);
}

double BRVCommentCell::contentHeight(const std::shared_ptr<BRVCommentData>& comment) {
    if (!comment || comment->mmessage.empty())
        return 0;
    // The message is measured in 13-point Arial-ItalicMT within contentWidth, 225 points.
    return JRTStringUtility::getStringHight(comment->mmessage, gfx::Font{"Arial-ItalicMT", 13}, contentWidth);
}
