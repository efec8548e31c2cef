/*
 * Shows one city's road shows. The route sets the city id and name through the entry properties,
 * and viewDidLoad asks the road-show action once. The action takes its request body from
 * onRequestRoadShowListAction, and its answer fills the inherited list and toggles the empty
 * label.
 */
#include "events/BRVCityRoadShowListViewController.h"

const ui::LayoutConnections& BRVCityRoadShowListViewController::layoutConnections() const {
    using Screen = BRVCityRoadShowListViewController;
    // Extends the base screen's outlet table with the empty label; the static table is built once
    // and shared by every instance.
    static const auto table = ui::LayoutConnections(RoadShowTableScreen::layoutConnections())
                                  .outlet("m_label_noResult", &Screen::m_label_noResult);
    return table;
}

const EntryProperties& BRVCityRoadShowListViewController::entryProperties() const {
    using Screen = BRVCityRoadShowListViewController;
    static const auto table = EntryProperties()
                                  .property("m_str_cityId", &Screen::m_str_cityId)
                                  .property("m_str_cityName", &Screen::m_str_cityName);
    return table;
}

void BRVCityRoadShowListViewController::viewDidLoad() {
    RoadShowTableScreen::viewDidLoad();
    createBackButton();
    setCustomTitle("预约学妆艺");
    // The back button carries the city's name rather than a fixed caption.
    setCustomBackButtonTitle(m_str_cityName);
    m_action_cityRoadShow = makeAction<BRVRoadShowListAction>(*this);
    m_action_cityRoadShow->requestRoadShowListWithCity(true);
}

core::Dictionary BRVCityRoadShowListViewController::onRequestRoadShowListAction() {
    // The route hands the id over as a string; core::Value turns it into the integer sent as
    // cityID.
    return {{"cityID", core::Value(m_str_cityId).intValue()}};
}

void BRVCityRoadShowListViewController::onResponseRoadShowListSuccess(
    std::shared_ptr<BRVRoadshowPageData> page) {
    // A null page counts as an empty list, which shows the label and skips the reload.
    m_arr_roadShow = page ? page->mroadshowArray : decltype(m_arr_roadShow){};
    bool none = m_arr_roadShow.empty();
    if (m_label_noResult)
        m_label_noResult->setHidden(!none);
    if (!none && m_tableView)
        m_tableView->reloadData();
}
