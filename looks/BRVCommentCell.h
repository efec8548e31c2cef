#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/LayoutConnections.h"
#include "platform/ui/TableViewCell.h"
#include "server/data/BRVCommentData.h"

#include <memory>
#include <string>

// A comment row of the product screen: who, when, and the message at its measured height.
class BRVCommentCell : public ui::TableViewCell, public ui::LayoutOwner {
public:
    static constexpr double contentWidth = 225;
    static constexpr double rowPadding = 60;
    static constexpr double minimumRowHeight = 76;

    std::string className() const override { return "BRVCommentCell"; }
    const ui::LayoutConnections& layoutConnections() const override;

    // The last cell of the layout named after the class, loaded with the owner; clipped, no selection look.
    static std::shared_ptr<BRVCommentCell> loadWithOwner(const std::shared_ptr<core::Object>& owner);

    // Fills the labels; the comment itself is not kept.
    void setM_data_comment(const std::shared_ptr<BRVCommentData>& comment);
    // The message's height + 60, at least 76.
    static double cellHeightByCommentData(const std::shared_ptr<BRVCommentData>& comment);
    // The message laid out in the content font within the content width; 0 without a message.
    static double contentHeight(const std::shared_ptr<BRVCommentData>& comment);

private:
    std::shared_ptr<ui::Label> m_label_user;
    std::shared_ptr<ui::Label> m_label_time;
    std::shared_ptr<ui::Label> m_label_content;
};
