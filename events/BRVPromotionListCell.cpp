/*
 * Fills one promotion card from a BRVPromotionData. showPromotion writes the name line, the styled
 * benefit list, the benefit title, the picture and the start and end dates into the outlets that
 * layoutConnections binds by name when the layout loads. Any outlet may be absent from the layout,
 * so each write is guarded and a missing view is skipped. setShaded only toggles the shade view's
 * visibility; the controller calls it as the carousel moves.
 */
#include "events/BRVPromotionListCell.h"

#include "server/status/BRVStatusUtility.h"
#include "shell/UIImageViewWebCache.h"

#include <cstdlib>

namespace {

// The benefit list's style is applied each time a promotion is shown, not once at load.
const ui::Font benefitListFont{"Arial-ItalicMT", 12};
const ui::Color benefitListColor{0.35, 0.23, 0.30, 1};

// A label the layout did not connect is skipped rather than dereferenced.
void setText(const std::shared_ptr<ui::Label>& label, std::string text) {
    if (label)
        label->setText(std::move(text));
}

// The day as "15/" and the month over it, of a time in seconds since 1970 given as text.
void showDate(const std::string& seconds, const std::shared_ptr<ui::Label>& day,
              const std::shared_ptr<ui::Label>& month) {
    // strtod gives 0 for text that is not a number, so an empty or malformed date is passed on as
    // 0 instead of failing.
    double value = std::strtod(seconds.c_str(), nullptr);
    setText(day, BRVStatusUtility::getDayByIntervalSince1970(value) + "/");
    setText(month, BRVStatusUtility::getMonthByIntervalSince1970(value));
}

} // namespace

// Maps each layout outlet name to its member. The table is built once, on the first call, and
// shared by every card.
const ui::LayoutConnections& BRVPromotionListCell::layoutConnections() const {
    using Cell = BRVPromotionListCell;
    static const auto table = ui::LayoutConnections()
                                  .outlet("m_imgV_activity", &Cell::m_imgV_activity)
                                  .outlet("m_label_day_start", &Cell::m_label_day_start)
                                  .outlet("m_label_month_start", &Cell::m_label_month_start)
                                  .outlet("m_label_day_end", &Cell::m_label_day_end)
                                  .outlet("m_label_month_end", &Cell::m_label_month_end)
                                  .outlet("m_label_promotionName", &Cell::m_label_promotionName)
                                  .outlet("m_textView_content", &Cell::m_textView_content)
                                  .outlet("m_btn_localShop", &Cell::m_btn_localShop)
                                  .outlet("m_btn_Tmall", &Cell::m_btn_Tmall)
                                  .outlet("m_view_shadow", &Cell::m_view_shadow)
                                  .outlet("m_label_content", &Cell::m_label_content);
    return table;
}

void BRVPromotionListCell::showPromotion(const BRVPromotionData& promotion) {
    // The name line comes from the promotion types, while both benefit texts below come from
    // mdescription.
    setText(m_label_promotionName,
            BRVStatusUtility::createPromotionStoreTypeNameByTypes(promotion.mpromotionTypes));
    if (m_textView_content) {
        m_textView_content->setFont(benefitListFont);
        m_textView_content->setTextColor(benefitListColor);
        m_textView_content->setText(
            BRVStatusUtility::createPromotionBenifitListByTypes(promotion.mdescription));
    }
    setText(m_label_content, BRVStatusUtility::createPromotionBenifitTitleByTypes(promotion.mdescription));
    if (m_imgV_activity)
        UIImageViewWebCache::setImageWithURL(m_imgV_activity,
                                             BRVStatusUtility::createImgaeURLByStr(promotion.mimageUrl));
    // Start and end are converted independently, each into its own day and month label pair.
    showDate(promotion.mdateStart, m_label_day_start, m_label_month_start);
    showDate(promotion.mdateEnd, m_label_day_end, m_label_month_end);
}

// true shows the shade view and false hides it; nothing happens when the layout has no shade.
void BRVPromotionListCell::setShaded(bool shaded) {
    if (m_view_shadow)
        m_view_shadow->setHidden(!shaded);
}
