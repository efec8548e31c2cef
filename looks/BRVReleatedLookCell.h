#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConnections.h"
#include "platform/ui/TableViewCell.h"
#include "server/data/BRVLookData.h"

#include <memory>
#include <string>

// A related look of the product screen: its picture, name and likes.
class BRVReleatedLookCell : public ui::TableViewCell, public ui::LayoutOwner {
public:
    std::string className() const override { return "BRVReleatedLookCell"; }
    const ui::LayoutConnections& layoutConnections() const override;

    // The last cell of the layout named after the class, loaded with the owner; clipped, no selection look.
    static std::shared_ptr<BRVReleatedLookCell> loadWithOwner(const std::shared_ptr<core::Object>& owner);

    // The look's picture from its address, its name broken at the delimiters, and its likes.
    void showLook(const BRVLookData& look);

private:
    std::shared_ptr<ui::ImageView> m_imgV_product;
    std::shared_ptr<ui::Label> m_label_likes;
    std::shared_ptr<ui::Label> m_label_name;
};
