/*
 * Fills a home-carousel look cell and restyles it by position. The centre item shows its whole
 * bottom strip and hides the side shadows, while a left or right neighbour has the strip cropped
 * by a layer mask on its outer side and shows those shadows. Data and styling are separate calls,
 * so a reused cell keeps its last mask until a dress method runs again.
 */
#include "looks/BRVNewCosmeticCell.h"

#include "server/status/BRVStatusUtility.h"
#include "shell/UIImageViewWebCache.h"

namespace {

// How far the bottom strip of a neighbour is cut on the side away from the centre.
constexpr double leftNeighbourCut = 17;
constexpr double rightNeighbourCut = 20;

// A zero offset spreads the shadow evenly around the view instead of casting it to one side.
void addSoftShadow(ui::View& view) {
    auto& layer = view.layer();
    layer.shadowOffset = {0, 0};
    layer.shadowRadius = 5;
    layer.shadowOpacity = 0.1;
    layer.shadowColor = ui::Color::gray();
}

} // namespace

const ui::LayoutConnections& BRVNewCosmeticCell::layoutConnections() const {
    static const auto table = ui::LayoutConnections()
                                  .outlet("m_imgV_look", &BRVNewCosmeticCell::m_imgV_look)
                                  .outlet("m_label_title", &BRVNewCosmeticCell::m_label_title)
                                  .outlet("m_label_likes", &BRVNewCosmeticCell::m_label_likes)
                                  .outlet("m_imgV_bottom", &BRVNewCosmeticCell::m_imgV_bottom)
                                  .outlet("m_imgV_shadow", &BRVNewCosmeticCell::m_imgV_shadow)
                                  .outlet("m_imgV_shadow_bottom", &BRVNewCosmeticCell::m_imgV_shadow_bottom)
                                  .outlet("m_btn_likeIt", &BRVNewCosmeticCell::m_btn_likeIt);
    return table;
}

void BRVNewCosmeticCell::showLook(const BRVLookData& look, int itemIndex) {
    if (m_label_likes)
        m_label_likes->setText(std::to_string(look.mlikes));
    if (m_label_title)
        m_label_title->setText(BRVStatusUtility::replaceTitleStrDelimiter(look.mtitle));
    if (m_imgV_look)
        UIImageViewWebCache::setImageWithURL(m_imgV_look,
                                             BRVStatusUtility::createImgaeURLByStr(look.mimageUrl));
    if (m_btn_likeIt)
        m_btn_likeIt->setTag(likeButtonTagBase + itemIndex);
}

void BRVNewCosmeticCell::addSoftShadows() {
    // The two image views are cast to their common base so one initializer list can hold both.
    for (auto* view :
         {static_cast<ui::View*>(m_imgV_look.get()), static_cast<ui::View*>(m_imgV_bottom.get())}) {
        if (view)
            addSoftShadow(*view);
    }
}

void BRVNewCosmeticCell::dressAsCentre() {
    // The centre keeps the full width, which undoes any crop left by an earlier neighbour
    // dressing.
    if (m_imgV_bottom)
        maskBottom(0, m_imgV_bottom->frame().width());
    setSideShadowsHidden(true);
}

void BRVNewCosmeticCell::dressAsLeftNeighbour() {
    // On a 300-wide strip a left neighbour keeps x 0 to 283, and a right neighbour keeps x 20 to
    // 300.
    if (m_imgV_bottom)
        maskBottom(0, m_imgV_bottom->frame().width() - leftNeighbourCut);
    setSideShadowsHidden(false);
}

void BRVNewCosmeticCell::dressAsRightNeighbour() {
    if (m_imgV_bottom)
        maskBottom(rightNeighbourCut, m_imgV_bottom->frame().width());
    setSideShadowsHidden(false);
}

void BRVNewCosmeticCell::maskBottom(double fromX, double toX) {
    // The mask is a rectangle in the strip's own coordinates spanning its full height; every
    // caller checks m_imgV_bottom first, since it is dereferenced here unchecked.
    m_imgV_bottom->layer().mask = ui::Rect{fromX, 0, toX - fromX, m_imgV_bottom->frame().height()};
}

void BRVNewCosmeticCell::setSideShadowsHidden(bool hidden) {
    for (auto& shadow : {m_imgV_shadow, m_imgV_shadow_bottom}) {
        if (shadow)
            shadow->setHidden(hidden);
    }
}
