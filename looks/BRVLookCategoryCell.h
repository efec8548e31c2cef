#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConnections.h"
#include "platform/ui/TableViewCell.h"
#include "server/data/BRVCategoryData.h"

#include <memory>
#include <string>

// A category item of the look search: its picture and its title.
class BRVLookCategoryCell : public ui::TableViewCell, public ui::LayoutOwner {
public:
    std::string className() const override { return "BRVLookCategoryCell"; }
    const ui::LayoutConnections& layoutConnections() const override;

    // The last cell of the layout named after the class, loaded with the owner; clipped, no selection look.
    static std::shared_ptr<BRVLookCategoryCell> loadWithOwner(const std::shared_ptr<core::Object>& owner);

    void showCategory(const BRVCategoryData& category);

private:
    std::shared_ptr<ui::View> m_view_top;
    std::shared_ptr<ui::ImageView> m_imgV;
    std::shared_ptr<ui::Label> m_label_title;
};
