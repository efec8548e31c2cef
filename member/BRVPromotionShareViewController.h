#pragma once

#include "member/BRVBaseShareViewController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "server/data/BRVPromotionData.h"

// The share composer of a promotion: a card with the promotion's picture (from the share content
// dictionary), its first and last day and the store types that run it.
class BRVPromotionShareViewController : public BRVBaseShareViewController {
public:
    // The promotion shown; set by the router before the view loads.
    std::shared_ptr<BRVPromotionData> m_data_promotion;

    static constexpr std::string_view name = "BRVPromotionShareViewController";
    std::string className() const override { return std::string(name); }
    const ui::LayoutConnections& layoutConnections() const override;
    const EntryProperties& entryProperties() const override;

    void onButtonActionShare(std::shared_ptr<ui::Control> sender);

protected:
    void viewDidLoad() override;
    const ShareEvents& shareEvents() const override;
    std::shared_ptr<ui::View> card() const override { return m_view_share; }
    void fillCard() override;

private:
    std::shared_ptr<ui::View> m_view_share;
    std::shared_ptr<ui::ImageView> m_imgV_promotion;
    std::shared_ptr<ui::Label> m_label_day_start;
    std::shared_ptr<ui::Label> m_label_month_start;
    std::shared_ptr<ui::Label> m_label_day_end;
    std::shared_ptr<ui::Label> m_label_month_end;
    std::shared_ptr<ui::Label> m_label_name;
};
