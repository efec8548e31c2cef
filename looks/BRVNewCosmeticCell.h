#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConnections.h"
#include "platform/ui/TableViewCell.h"
#include "server/data/BRVLookData.h"

#include <memory>
#include <string>

// One look on the home carousel: picture, title, like count and like button, loaded from its layout.
class BRVNewCosmeticCell : public ui::TableViewCell, public ui::LayoutOwner {
public:
    static constexpr int likeButtonTagBase = 10000;

    std::string className() const override { return "BRVNewCosmeticCell"; }
    const ui::LayoutConnections& layoutConnections() const override;

    // Shows the look of the carousel item; the like button's tag carries the item index.
    void showLook(const BRVLookData& look, int itemIndex);
    // The soft shadow under the picture and the bottom strip.
    void addSoftShadows();

    // The centre item: the whole bottom strip, no side shadows.
    void dressAsCentre();
    // A neighbour of the centre: the bottom strip cut on the side away from the centre, shadows shown.
    void dressAsLeftNeighbour();
    void dressAsRightNeighbour();

    std::shared_ptr<ui::Button> likeButton() const { return m_btn_likeIt; }

private:
    std::shared_ptr<ui::ImageView> m_imgV_look;
    std::shared_ptr<ui::Label> m_label_title;
    std::shared_ptr<ui::Label> m_label_likes;
    std::shared_ptr<ui::ImageView> m_imgV_bottom;
    std::shared_ptr<ui::ImageView> m_imgV_shadow;
    std::shared_ptr<ui::ImageView> m_imgV_shadow_bottom;
    std::shared_ptr<ui::Button> m_btn_likeIt;

    void maskBottom(double fromX, double toX);
    void setSideShadowsHidden(bool hidden);
};
