/*
 * Binds three layout outlets and fills the cell from a category. The title is shown as given, and
 * the picture is fetched through the web image cache from an address built from the category's
 * image string.
 */
#include "looks/BRVLookCategoryCell.h"

#include "looks/LayoutCell.h"
#include "server/status/BRVStatusUtility.h"
#include "shell/UIImageViewWebCache.h"

const ui::LayoutConnections& BRVLookCategoryCell::layoutConnections() const {
    static const auto table = ui::LayoutConnections()
                                  .outlet("m_view_top", &BRVLookCategoryCell::m_view_top)
                                  .outlet("m_imgV", &BRVLookCategoryCell::m_imgV)
                                  .outlet("m_label_title", &BRVLookCategoryCell::m_label_title);
    return table;
}

std::shared_ptr<BRVLookCategoryCell>
BRVLookCategoryCell::loadWithOwner(const std::shared_ptr<core::Object>& owner) {
    // The layout is looked up by this literal, not by className().
    return looks::lastCellOfLayout<BRVLookCategoryCell>("BRVLookCategoryCell", owner);
}

void BRVLookCategoryCell::showCategory(const BRVCategoryData& category) {
    // Each outlet is checked, so a layout that lacks one still shows the rest.
    if (m_label_title)
        m_label_title->setText(category.mtitle);
    if (m_imgV)
        UIImageViewWebCache::setImageWithURL(m_imgV,
                                             BRVStatusUtility::createImgaeURLByStr(category.mimageUrl));
}
