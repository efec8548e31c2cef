/*
 * Fills the road-show reservation's share card and plugs it into BRVBaseShareViewController's
 * share flow. The layout and entry tables extend the base's, and fillCard writes the reserved
 * look, day, month and an hour-long time span. The share button hands over to the base's share(),
 * and willShare reports the road-show share click.
 */
#include "member/BRVReservationShareViewController.h"

#include "server/status/BRVStatusUtility.h"
#include "shell/BRVGAIHelper.h"
#include "shell/BRVInMobiHelper.h"

namespace {

const char* const screenTitle = "分享";
// The length of a reservation: the shown span ends this many seconds after the start, so a start
// at 10:00 ends the span at 11:00.
constexpr double reservationSeconds = 3600;

} // namespace

// Built once and shared by every instance; the base's outlets and actions come first.
const ui::LayoutConnections& BRVReservationShareViewController::layoutConnections() const {
    using Self = BRVReservationShareViewController;
    static const auto table = ui::LayoutConnections(BRVBaseShareViewController::layoutConnections())
                                  .outlet("m_imgV_reservation", &Self::m_imgV_reservation)
                                  .outlet("m_label_preferredLook", &Self::m_label_preferredLook)
                                  .outlet("m_label_month", &Self::m_label_month)
                                  .outlet("m_label_day", &Self::m_label_day)
                                  .outlet("m_label_time", &Self::m_label_time)
                                  .outlet("m_view_shareContent", &Self::m_view_shareContent)
                                  .action<&Self::onButtonActionShare>("onButtonActionShare:");
    return table;
}

const EntryProperties& BRVReservationShareViewController::entryProperties() const {
    static const auto table =
        EntryProperties(BRVBaseShareViewController::entryProperties())
            .property("m_data_reservation", &BRVReservationShareViewController::m_data_reservation);
    return table;
}

void BRVReservationShareViewController::viewDidLoad() {
    BRVBaseShareViewController::viewDidLoad();
    setCustomTitle(screenTitle);
    // The card gets its shadow once, when the view loads.
    if (m_view_shareContent)
        castShadow(*m_view_shareContent);
}

// The look and the hour reserved; the card's picture is the layout's own.
void BRVReservationShareViewController::fillCard() {
    if (!m_data_reservation)
        return;
    if (m_label_preferredLook)
        m_label_preferredLook->setText(m_data_reservation->mpreferredLook);
    // The start arrives as a string and is turned into seconds since 1970, from which the day, the
    // month and both times are taken.
    double start = BRVStatusUtility::getTimeIntervalByStr(m_data_reservation->mtimeStart);
    // The day carries a trailing slash, as on the promotion card.
    if (m_label_day)
        m_label_day->setText(BRVStatusUtility::getDayByIntervalSince1970(start) + "/");
    if (m_label_month)
        m_label_month->setText(BRVStatusUtility::getMonthByIntervalSince1970(start));
    if (m_label_time)
        m_label_time->setText(BRVStatusUtility::getTimeByIntervalSince1970(start) + " - " +
                              BRVStatusUtility::getTimeByIntervalSince1970(start + reservationSeconds));
}

void BRVReservationShareViewController::onButtonActionShare(std::shared_ptr<ui::Control>) {
    share();
}

// Reports the generic road-show share click to both trackers, apart from the per-target event in
// shareEvents.
void BRVReservationShareViewController::willShare() {
    BRVGAIHelper::trackClick_roadshow_share();
    BRVInMobiHelper::trackClick_roadshow_share();
}

// The analytics tables label the road-show "Moments" event as the friend share and the "Friends" event as
// the Moments share, so each target sends the event that reports its own label.
const BRVBaseShareViewController::ShareEvents& BRVReservationShareViewController::shareEvents() const {
    static const ShareEvents events{
        {&BRVGAIHelper::trackClick_roadshow_shareSina, &BRVInMobiHelper::trackClick_roadshow_shareSina},
        {&BRVGAIHelper::trackClick_roadshow_shareTX, &BRVInMobiHelper::trackClick_roadshow_shareTX},
        {&BRVGAIHelper::trackClick_roadshow_shareWX_Moments,
         &BRVInMobiHelper::trackClick_roadshow_shareWX_Moments},
        {&BRVGAIHelper::trackClick_roadshow_shareWX_Friends,
         &BRVInMobiHelper::trackClick_roadshow_shareWX_Friends},
    };
    return events;
}
