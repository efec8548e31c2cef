#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConnections.h"
#include "platform/ui/StarRatingView.h"
#include "platform/ui/TableViewCell.h"
#include "server/data/BRVProductData.h"

#include <memory>
#include <string>

// A related product of the product screen: its picture, title and average stars.
class BRVReleatedProductCell : public ui::TableViewCell, public ui::LayoutOwner {
public:
    static constexpr int starsTag = 999;

    std::string className() const override { return "BRVReleatedProductCell"; }
    const ui::LayoutConnections& layoutConnections() const override;

    // The last cell of the layout named after the class, loaded with the owner; clipped, no selection look.
    static std::shared_ptr<BRVReleatedProductCell> loadWithOwner(const std::shared_ptr<core::Object>& owner);

    // Shows the product; its stars replace the ones shown before.
    void setM_data_product(const std::shared_ptr<BRVProductData>& product);

private:
    std::shared_ptr<ui::Label> m_label_title_up;
    std::shared_ptr<ui::ImageView> m_imgV_product;
    // The product the cell shows, its model.
    std::shared_ptr<BRVProductData> m_data_product;
    // The product's average stars, made anew for each product (tagged starsTag).
    std::shared_ptr<ui::StarRatingView> m_view_rate;
};
