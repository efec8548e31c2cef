/*
 * Loads a related-look table cell from its layout and fills it from a look. The title has its
 * delimiters replaced, the likes count is shown as a whole number, and the picture is fetched from
 * the look's address through the web image cache.
 */
#include "looks/BRVReleatedLookCell.h"

#include "looks/LayoutCell.h"
#include "server/status/BRVStatusUtility.h"
#include "shell/UIImageViewWebCache.h"

const ui::LayoutConnections& BRVReleatedLookCell::layoutConnections() const {
    using Cell = BRVReleatedLookCell;
    static const auto table = ui::LayoutConnections()
                                  .outlet("m_imgV_product", &Cell::m_imgV_product)
                                  .outlet("m_label_likes", &Cell::m_label_likes)
                                  .outlet("m_label_name", &Cell::m_label_name);
    return table;
}

std::shared_ptr<BRVReleatedLookCell>
BRVReleatedLookCell::loadWithOwner(const std::shared_ptr<core::Object>& owner) {
    return looks::lastCellOfLayout<BRVReleatedLookCell>("BRVReleatedLookCell", owner);
}

void BRVReleatedLookCell::showLook(const BRVLookData& look) {
    // A label that the layout left unconnected is skipped. The picture call still gets the image
    // view as it stands.
    if (m_label_name)
        m_label_name->setText(BRVStatusUtility::replaceTitleStrDelimiter(look.mtitle));
    if (m_label_likes)
        m_label_likes->setText(core::formatNumber("%d", static_cast<long long>(look.mlikes)));
    UIImageViewWebCache::setImageWithURL(m_imgV_product,
                                         BRVStatusUtility::createImgaeURLByStr(look.mimageUrl));
}
