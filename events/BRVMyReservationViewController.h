#pragma once

#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Carousel.h"
#include "platform/ui/LayoutConnections.h"
#include "platform/ui/PageControl.h"
#include "server/actions/BRVCancleReservationAction.h"
#include "server/actions/BRVReservationListAction.h"
#include "shell/BRVBaseViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class BRVMyReservationView;

// The member's reservations as pages side by side: all of them, or only the one just booked. Each page adds
// its reservation to the calendar, shares it or cancels it.
class BRVMyReservationViewController : public BRVBaseViewController,
                                       public ui::LayoutOwner,
                                       public ui::AlertViewDelegate,
                                       public ui::ActionSheetDelegate,
                                       public ui::CarouselDataSource,
                                       public ui::CarouselDelegate,
                                       public BRVReservationListActionDelegate,
                                       public BRVCancleReservationActionDelegate {
public:
    // A page's buttons carry its index above this tag; the cancel confirmation has this tag.
    static constexpr int pageButtonTagBase = 688;
    static constexpr int cancelAlertTag = 688;
    static constexpr int roadShowButtonTag = 3;
    static constexpr double pageWidth = 320;
    static constexpr int visiblePages = 30;
    // The pages go on after the finger lifts at a tenth of its speed.
    static constexpr double carouselFlingFactor = 0.1;
    static constexpr const char* expiredMessage = "你的预约已过期";
    static constexpr const char* calendarFailedMessage = "日历添加失败";

    static constexpr std::string_view name = "BRVMyReservationViewController";
    std::string className() const override { return std::string(name); }
    const ui::LayoutConnections& layoutConnections() const override;
    const EntryProperties& entryProperties() const override;

    // Only this reservation is shown; none loads all of the member's reservations.
    std::shared_ptr<BRVReservationData> m_data_reservation;

    // The strip at the top, with no title inset.
    void createBackButton() override;
    // Back to the root when the stack holds the road-show list or the personal centre, else one screen.
    void onButtonActionBack(std::shared_ptr<ui::Control> sender) override;

protected:
    void viewDidLoad() override;

private:
    void onButtonActionItem(std::shared_ptr<ui::Control> sender);
    void onButtonActionSaveEvent(std::shared_ptr<ui::Control> sender);
    void onButtonActionShare(std::shared_ptr<ui::Control> sender);
    void onButtonActionCancleReservation(std::shared_ptr<ui::Control> sender);

    // The page index a page button stands for; none for a tag outside the pages.
    std::optional<int> pageIndexOf(const std::shared_ptr<ui::Control>& sender) const;
    std::shared_ptr<BRVReservationData> reservationAt(int index) const;
    // Makes the sender's page the current one; an expired page is alerted and not chosen.
    bool chooseLivePage(const std::shared_ptr<ui::Control>& sender);
    std::shared_ptr<BRVMyReservationView> makePage(int index);

    // Asks for calendar access; the answer comes back to the main loop, where the event of the copied
    // reservation is built and saved.
    void saveEvent();
    void saveReservationEvent(const BRVReservationData& reservation);
    void saveEventSuccess();
    void saveEventFail();
    void showDirectAlert(const std::string& message, int tag = 0);

    void clickedButtonAtIndex(const std::shared_ptr<ui::AlertView>& alert, int index) override;
    void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;

    int numberOfItems(ui::Carousel&) override;
    std::shared_ptr<ui::View> viewForItem(ui::Carousel&, int index,
                                          std::shared_ptr<ui::View> reusing) override;
    double itemWidth(ui::Carousel&) override { return pageWidth; }
    double valueForOption(ui::Carousel&, ui::CarouselOption option, double defaultValue) override;
    void carouselDidScroll(ui::Carousel& carousel) override;

    core::Dictionary onRequestReservationListAction() override { return {}; }
    void
    onResponseReservationListSuccess(std::vector<std::shared_ptr<BRVReservationData>> reservations) override;

    core::Dictionary onRequestCancleReservationAction() override;
    void onResponseCancleReservationSuccess(const core::Value& reply) override;
    // Tracks the cancellation, removes the reservation's calendar event, then closes the single screen or
    // reloads the list.
    void cancelSucceeded(const core::Value& reply);

    int m_int_currentIndex{0};
    int m_int_willCancleIndex{0};
    std::shared_ptr<ui::View> m_view_noReservation;
    std::shared_ptr<ui::Carousel> m_view_myReservation;
    std::shared_ptr<ui::PageControl> m_pageControl;
    std::vector<std::shared_ptr<BRVReservationData>> m_arr_reservations;
    std::shared_ptr<BRVReservationListAction> m_action_list;
    std::shared_ptr<BRVCancleReservationAction> m_action_cancelReservation;
};
