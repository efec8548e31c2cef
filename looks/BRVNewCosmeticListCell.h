#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConnections.h"
#include "platform/ui/TableViewCell.h"
#include "server/data/BRVLookData.h"

#include <memory>
#include <string>

// A look item of the result and favourite lists: its picture, title and likes.
class BRVNewCosmeticListCell : public ui::TableViewCell, public ui::LayoutOwner {
public:
    std::string className() const override { return "BRVNewCosmeticListCell"; }
    const ui::LayoutConnections& layoutConnections() const override;

    // The last cell of the layout named after the class, loaded with the owner; clipped, no selection look.
    static std::shared_ptr<BRVNewCosmeticListCell> loadWithOwner(const std::shared_ptr<core::Object>& owner);

    // Loads the look's picture from its address and shows its likes and the title given.
    void showLook(const BRVLookData& look, const std::string& imageURL, const std::string& title);

private:
    std::shared_ptr<ui::ImageView> m_imgV_look;
    std::shared_ptr<ui::Label> m_label_category;
    std::shared_ptr<ui::Label> m_label_title;
    std::shared_ptr<ui::Label> m_label_likes;
};
