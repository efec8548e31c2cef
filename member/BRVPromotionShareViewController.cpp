/*
 * Fills the promotion's share card and plugs it into the share flow of BRVBaseShareViewController.
 * The layout and entry tables extend the base's own, so the base's outlets and properties stay
 * bound. fillCard then writes the picture, the store-type name and the first and last days, and
 * the share button only hands over to the base's share(). shareEvents supplies the promotion's
 * click trackers as pairs of BRVGAIHelper and BRVInMobiHelper calls.
 */
#include "member/BRVPromotionShareViewController.h"

#include "member/ShareContent.h"
#include "server/status/BRVStatusUtility.h"
#include "shell/BRVGAIHelper.h"
#include "shell/BRVInMobiHelper.h"
#include "shell/UIImageViewWebCache.h"

namespace {

const char* const screenTitle = "妆艺优惠";

// Writes one date as two labels, the day followed by a slash and then the month, both taken from
// the same seconds since 1970; a missing label is skipped.
void showDay(const std::shared_ptr<ui::Label>& day, const std::shared_ptr<ui::Label>& month, double seconds) {
    if (day)
        day->setText(BRVStatusUtility::getDayByIntervalSince1970(seconds) + "/");
    if (month)
        month->setText(BRVStatusUtility::getMonthByIntervalSince1970(seconds));
}

// The name with a word joiner before its last character: the closing "专柜" wraps as one word, never
// leaving "柜" alone on a line.
std::string lastWordKeptWhole(std::string name) {
    // Steps back over UTF-8 continuation bytes (10xxxxxx) to the first byte of the last character.
    // For "专柜", six bytes, the walk stops at byte 3 and the joiner goes there; an empty or
    // one-character name ends the walk at 0 and is returned unchanged.
    size_t last = name.size();
    while (last > 0 && (static_cast<unsigned char>(name[--last]) & 0xC0) == 0x80) {
    }
    if (last > 0)
        name.insert(last, "\u2060");
    return name;
}

} // namespace

const ui::LayoutConnections& BRVPromotionShareViewController::layoutConnections() const {
    using Self = BRVPromotionShareViewController;
    // Built once on first use and shared by every instance; starting from the base's table keeps
    // the base's outlets and actions connected.
    static const auto table = ui::LayoutConnections(BRVBaseShareViewController::layoutConnections())
                                  .outlet("m_view_share", &Self::m_view_share)
                                  .outlet("m_imgV_promotion", &Self::m_imgV_promotion)
                                  .outlet("m_label_day_start", &Self::m_label_day_start)
                                  .outlet("m_label_month_start", &Self::m_label_month_start)
                                  .outlet("m_label_day_end", &Self::m_label_day_end)
                                  .outlet("m_label_month_end", &Self::m_label_month_end)
                                  .outlet("m_label_name", &Self::m_label_name)
                                  .action<&Self::onButtonActionShare>("onButtonActionShare:");
    return table;
}

const EntryProperties& BRVPromotionShareViewController::entryProperties() const {
    static const auto table =
        EntryProperties(BRVBaseShareViewController::entryProperties())
            .property("m_data_promotion", &BRVPromotionShareViewController::m_data_promotion);
    return table;
}

void BRVPromotionShareViewController::viewDidLoad() {
    BRVBaseShareViewController::viewDidLoad();
    setCustomTitle(screenTitle);
}

void BRVPromotionShareViewController::fillCard() {
    // The picture comes from the share content, so it loads even when no promotion was set.
    UIImageViewWebCache::setImageWithURL(m_imgV_promotion, ShareContent::imageUrl(contentDict));
    if (!m_data_promotion)
        return;
    if (m_label_name)
        m_label_name->setText(lastWordKeptWhole(
            BRVStatusUtility::createPromotionStoreTypeNameByTypes(m_data_promotion->mpromotionTypes)));
    showDay(m_label_day_start, m_label_month_start, core::Value(m_data_promotion->mdateStart).doubleValue());
    showDay(m_label_day_end, m_label_month_end, core::Value(m_data_promotion->mdateEnd).doubleValue());
}

void BRVPromotionShareViewController::onButtonActionShare(std::shared_ptr<ui::Control>) {
    share();
}

// As for road shows, each WeChat target sends the event whose label names it.
const BRVBaseShareViewController::ShareEvents& BRVPromotionShareViewController::shareEvents() const {
    static const ShareEvents events{
        {&BRVGAIHelper::trackClick_promotion_shareSina, &BRVInMobiHelper::trackClick_promotion_shareSina},
        {&BRVGAIHelper::trackClick_promotion_shareTX, &BRVInMobiHelper::trackClick_promotion_shareTX},
        {&BRVGAIHelper::trackClick_promotion_shareWX_Moments,
         &BRVInMobiHelper::trackClick_promotion_shareWX_Moments},
        {&BRVGAIHelper::trackClick_promotion_shareWX_Friends,
         &BRVInMobiHelper::trackClick_promotion_shareWX_Friends},
    };
    return events;
}
