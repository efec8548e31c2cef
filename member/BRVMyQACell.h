#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConnections.h"
#include "platform/ui/TableViewCell.h"
#include "server/data/BRVMessageData.h"

#include <memory>
#include <string>

// One of the member's questions: the product it is about, the asker's photo, name, date and text in a
// bubble, and once answered the school's answer in a second bubble below. The texts set the height.
class BRVMyQACell : public ui::TableViewCell, public ui::LayoutOwner {
public:
    static constexpr const char* reuseIdentifier = "BRVMyQACell";
    static constexpr double textWidth = 170;
    static constexpr double minimumBubbleHeight = 147;

    std::string className() const override { return "BRVMyQACell"; }
    const ui::LayoutConnections& layoutConnections() const override;

    // The last cell of the layout named after the class, loaded with the owner; clipped, no selection look.
    static std::shared_ptr<BRVMyQACell> loadWithOwner(const std::shared_ptr<core::Object>& owner);

    // Fills and lays out the cell; the message itself is not kept.
    void setM_data_message(const std::shared_ptr<BRVMessageData>& message);
    // The question's bubble, then the answer's when there is one.
    static double cellHeightByMessageData(const std::shared_ptr<BRVMessageData>& message);

private:
    std::shared_ptr<ui::ImageView> m_imgV_photo_q;
    std::shared_ptr<ui::Label> m_label_nickname_q;
    std::shared_ptr<ui::Label> m_label_time_q;
    std::shared_ptr<ui::Label> m_label_content_q;
    std::shared_ptr<ui::ImageView> m_imgV_q;
    std::shared_ptr<ui::ImageView> m_imgV_photo_a;
    std::shared_ptr<ui::Label> m_label_nickname_a;
    std::shared_ptr<ui::Label> m_label_time_a;
    std::shared_ptr<ui::Label> m_label_content_a;
    std::shared_ptr<ui::ImageView> m_imgV_a;
    std::shared_ptr<ui::Label> m_label_productTitle;
};
