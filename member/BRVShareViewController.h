#pragma once

#include "member/BRVBaseShareViewController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

// The share composer of a look: a card with the look's picture and title, both from the share content
// dictionary. A post whose card gives no picture carries "wl_default.jpg".
class BRVShareViewController : public BRVBaseShareViewController {
public:
    static constexpr std::string_view name = "BRVShareViewController";
    std::string className() const override { return std::string(name); }
    const ui::LayoutConnections& layoutConnections() const override;

    void shareButtonClick(std::shared_ptr<ui::Control> sender);

protected:
    void viewDidLoad() override;
    void createBackButton() override;
    const ShareEvents& shareEvents() const override;
    std::shared_ptr<ui::View> card() const override { return m_view_content; }
    void fillCard() override;
    std::string pictureWithoutCard() const override;

private:
    std::shared_ptr<ui::Label> m_label_title;
    std::shared_ptr<ui::View> m_view_content;
    std::shared_ptr<ui::ImageView> m_imgV_product;
};
