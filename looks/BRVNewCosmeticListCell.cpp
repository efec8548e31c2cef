/*
 * Fills a look item of a list from a look plus an image address and a title that the caller has
 * already built, so URL building and title formatting stay with the caller. Cells come from the
 * shared layout loader.
 */
#include "looks/BRVNewCosmeticListCell.h"

#include "looks/LayoutCell.h"
#include "shell/UIImageViewWebCache.h"

const ui::LayoutConnections& BRVNewCosmeticListCell::layoutConnections() const {
    static const auto table = ui::LayoutConnections()
                                  .outlet("m_imgV_look", &BRVNewCosmeticListCell::m_imgV_look)
                                  .outlet("m_label_category", &BRVNewCosmeticListCell::m_label_category)
                                  .outlet("m_label_title", &BRVNewCosmeticListCell::m_label_title)
                                  .outlet("m_label_likes", &BRVNewCosmeticListCell::m_label_likes);
    return table;
}

std::shared_ptr<BRVNewCosmeticListCell>
BRVNewCosmeticListCell::loadWithOwner(const std::shared_ptr<core::Object>& owner) {
    // The layout is looked up by this literal, not by className().
    return looks::lastCellOfLayout<BRVNewCosmeticListCell>("BRVNewCosmeticListCell", owner);
}

void BRVNewCosmeticListCell::showLook(const BRVLookData& look, const std::string& imageURL,
                                      const std::string& title) {
    // Each outlet is checked, so a layout missing one still shows the others.
    if (m_imgV_look)
        UIImageViewWebCache::setImageWithURL(m_imgV_look, imageURL);
    if (m_label_likes)
        m_label_likes->setText(core::formatNumber("%d", static_cast<long long>(look.mlikes)));
    if (m_label_title)
        m_label_title->setText(title);
}
