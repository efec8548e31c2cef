#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConnections.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextView.h"
#include "server/data/BRVPromotionData.h"

#include <memory>
#include <string>

// One promotion card, loaded from its layout: the counters that run it, the benefit title and list, its
// picture, its dates and the local-shop button; a shade covers it beside the middle of the carousel.
class BRVPromotionListCell : public ui::TableViewCell, public ui::LayoutOwner {
public:
    std::string className() const override { return "BRVPromotionListCell"; }
    const ui::LayoutConnections& layoutConnections() const override;

    void showPromotion(const BRVPromotionData& promotion);

    std::shared_ptr<ui::Button> localShopButton() const { return m_btn_localShop; }
    std::shared_ptr<ui::Button> tmallButton() const { return m_btn_Tmall; }
    // A card beside the current one is shaded.
    void setShaded(bool shaded);

private:
    std::shared_ptr<ui::ImageView> m_imgV_activity;
    std::shared_ptr<ui::Label> m_label_day_start;
    std::shared_ptr<ui::Label> m_label_month_start;
    std::shared_ptr<ui::Label> m_label_day_end;
    std::shared_ptr<ui::Label> m_label_month_end;
    std::shared_ptr<ui::Label> m_label_promotionName;
    std::shared_ptr<ui::TextView> m_textView_content;
    std::shared_ptr<ui::Button> m_btn_localShop;
    std::shared_ptr<ui::Button> m_btn_Tmall;
    std::shared_ptr<ui::View> m_view_shadow;
    std::shared_ptr<ui::Label> m_label_content;
};
