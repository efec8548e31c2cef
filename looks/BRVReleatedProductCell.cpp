/*
 * Loads a related-product cell from its layout and shows a product in it: picture, title and a
 * star rating view that is rebuilt on every call. The previous rating view is found again by its
 * tag and taken off the cell before the new one is added.
 */
#include "looks/BRVReleatedProductCell.h"

#include "looks/LayoutCell.h"
#include "platform/core/Log.h"
#include "server/status/BRVStatusUtility.h"
#include "shell/UIImageViewWebCache.h"

namespace {

const ui::Rect starsFrame{35, 86, 68, 30};

} // namespace

const ui::LayoutConnections& BRVReleatedProductCell::layoutConnections() const {
    using Cell = BRVReleatedProductCell;
    static const auto table = ui::LayoutConnections()
                                  .outlet("m_label_title_up", &Cell::m_label_title_up)
                                  .outlet("m_imgV_product", &Cell::m_imgV_product);
    return table;
}

std::shared_ptr<BRVReleatedProductCell>
BRVReleatedProductCell::loadWithOwner(const std::shared_ptr<core::Object>& owner) {
    return looks::lastCellOfLayout<BRVReleatedProductCell>("BRVReleatedProductCell", owner);
}

void BRVReleatedProductCell::setM_data_product(const std::shared_ptr<BRVProductData>& product) {
    m_data_product = product;
    // The tag search is allowed to return the cell itself, so only another view is removed.
    // Without this removal, each call would stack a new star view over the old one.
    if (auto former = viewWithTag(starsTag); former && former.get() != this)
        former->removeFromSuperview();
    m_view_rate = std::make_shared<ui::StarRatingView>(starsFrame);
    m_view_rate->setFullStarImageName("star_small_highlighted.png");
    m_view_rate->setEmptyStarImageName("star_small.png");
    m_view_rate->setTag(starsTag);
    addSubview(m_view_rate);
    // A null product still gets an empty star view, but no rating, picture or title.
    if (!product)
        return;
    auto rating = product->mrateInfoData;
    m_view_rate->setRating(rating ? rating->mrateCount : 0);
    core::Log::line("m_data_product.mrateInfoData.mrate-" +
                    core::formatNumber("%d", static_cast<long long>(rating ? rating->mrate : 0)));
    UIImageViewWebCache::setImageWithURL(m_imgV_product,
                                         BRVStatusUtility::createImgaeURLByStr(product->mimageUrl));
    if (m_label_title_up)
        m_label_title_up->setText(BRVStatusUtility::replaceTitleStrDelimiter(product->mtitle));
}
