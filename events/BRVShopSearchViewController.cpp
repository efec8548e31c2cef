/*
 * Runs the store locator screen. The PositionFix's fix reaches didLocate, which starts a
 * store-list action and, outside promotion mode, a reverse geocoder that names the city. A city
 * picked on the city list reaches receiveSelectedCityId, which cancels that geocoding and starts a
 * by-city action. onResponseStoreListSuccess fills m_arr_storeList, reloads the table and switches
 * between the count or search view and the no-result label. Rows and the map button hand the whole
 * list, with an index, to the store detail screen.
 */
#include "events/BRVShopSearchViewController.h"

#include "events/BRVShopSearchListCell.h"
#include "platform/core/Log.h"
#include "server/status/ShellLinks.h"
#include "shell/BRVGAIHelper.h"
#include "shell/BRVInMobiHelper.h"
#include "shell/Go2PageUtility.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

// The message for a reply that brought no stores, by its status; others leave the message as it was.
struct NoResultText {
    std::string_view status;
    const char* text;
};

// Only these three statuses change the label. Any other, including the empty status of a missing
// package or Success with no stores, leaves the text it had.
constexpr std::array<NoResultText, 3> noResultTexts{{
    {"UnknownCity", "对不起，您所在的位置\n暂不在服务范围."},
    {"NoStoresInCity", "对不起，您所在的城市\n暂无享有该优惠活动的专柜."},
    {"NoStoreNearBy", "对不起，您所在的位置\n50公里内暂无享有该优惠活动的专柜."},
}};

// Beside the button that picks a city, the label tells that none was found, not what the button says.
constexpr const char* cityUnknownText = "未能确定所在城市";

// For a count of 12 the text is 12 followed by the suffix. snprintf cuts an over-long text at the
// buffer rather than overrunning it.
std::string storeCountText(size_t count) {
    char text[64];
    std::snprintf(text, sizeof text, "%zu家最近的专柜", count);
    return text;
}

void setHidden(const std::shared_ptr<ui::View>& view, bool hidden) {
    if (view)
        view->setHidden(hidden);
}

} // namespace

// Built once on the first call and shared by every instance; the outlet names must match the
// layout's.
const ui::LayoutConnections& BRVShopSearchViewController::layoutConnections() const {
    using Screen = BRVShopSearchViewController;
    static const auto table = ui::LayoutConnections()
                                  .outlet("m_tableView", &Screen::m_tableView)
                                  .outlet("m_view_shopSearch", &Screen::m_view_shopSearch)
                                  .outlet("m_label_cityName", &Screen::m_label_cityName)
                                  .outlet("m_view_localShop", &Screen::m_view_localShop)
                                  .outlet("m_label_localShopCount", &Screen::m_label_localShopCount)
                                  .outlet("m_label_noResult", &Screen::m_label_noResult)
                                  .action<&Screen::onButtonActionSelectedCity>("onButtonActionSelectedCity:");
    return table;
}

// The route fills m_str_promotionId by this name; while the string stays empty the screen is in
// locator mode.
const EntryProperties& BRVShopSearchViewController::entryProperties() const {
    static const auto table =
        EntryProperties().property("m_str_promotionId", &BRVShopSearchViewController::m_str_promotionId);
    return table;
}

void BRVShopSearchViewController::createBackButton() {
    createBackButtonAt(0, 4);
}

void BRVShopSearchViewController::viewDidLoad() {
    BRVBaseViewController::viewDidLoad();
    m_positionFix->viewDidLoad();
    createBackButton();
    if (m_tableView) {
        auto me = selfAs<BRVShopSearchViewController>();
        m_tableView->setDataSource(me);
        m_tableView->setDelegate(me);
    }
    if (isPromotionMode()) {
        setCustomTitle("周边专柜");
        // No city to pick: the promotion's stores are those around the position.
        setHidden(m_view_shopSearch, true);
    } else {
        setCustomTitle("专柜查询");
        setCustomBackButtonTitle("目前所在:");
    }
    BRVGAIHelper::trackClick_storeLocator_impression();
    BRVInMobiHelper::trackClick_storeLocator_impression();
}

void BRVShopSearchViewController::viewWillAppear(bool animated) {
    BRVBaseViewController::viewWillAppear(animated);
    m_positionFix->viewWillAppear();
}

// A reply still on its way is dropped: the actions lose this screen.
void BRVShopSearchViewController::viewWillDisappear(bool animated) {
    BRVBaseViewController::viewWillDisappear(animated);
    m_positionFix->viewWillDisappear();
    if (m_action_storeList)
        m_action_storeList->m_delegate.reset();
    if (m_action_storeListByCity)
        m_action_storeListByCity->m_delegate.reset();
    // Clearing both lets didLocate and receiveSelectedCityId make fresh actions when the screen
    // shows again.
    m_action_storeList = nullptr;
    m_action_storeListByCity = nullptr;
}

void BRVShopSearchViewController::didLocate(const services::Location& location) {
    // Each fix makes and keeps a new list action, replacing any earlier one; promotion mode then
    // stops, since its city search view is hidden.
    m_action_storeList = makeAction<BRVStoreListAction>(*this);
    m_action_storeList->requestStoreListWithPromotion(isPromotionMode());
    if (isPromotionMode())
        return;
    // Held in a member so receiveSelectedCityId can cancel it; its replies come back to the two
    // reverseGeocoder methods.
    m_geocoder_reverse = services::ReverseGeocoder::create(location.coordinate);
    m_geocoder_reverse->setDelegate(selfAs<BRVShopSearchViewController>());
    m_geocoder_reverse->start();
}

void BRVShopSearchViewController::showCityUnknown() {
    // m_bool_cityNamed keeps a late geocoding failure, or the PositionFix's report of no fix, from
    // overwriting a city already found or picked.
    if (!m_bool_cityNamed && m_label_cityName)
        m_label_cityName->setText(cityUnknownText);
}

void BRVShopSearchViewController::reverseGeocoderDidFindPlacemark(services::ReverseGeocoder&,
                                                                  const services::Placemark& placemark) {
    if (placemark.locality.empty())
        return showCityUnknown();
    m_bool_cityNamed = true;
    if (m_label_cityName)
        m_label_cityName->setText(placemark.locality);
}

void BRVShopSearchViewController::reverseGeocoderDidFail(services::ReverseGeocoder&,
                                                         services::GeocoderError error) {
    core::Log::line("Error: reverse geocoding error " + std::to_string(static_cast<int>(error)));
    showCityUnknown();
}

void BRVShopSearchViewController::receiveSelectedCityId(int32_t cityId, const std::string& cityName) {
    // The picked city stays named: a geocoding still on its way is dropped.
    if (m_geocoder_reverse)
        m_geocoder_reverse->cancel();
    m_geocoder_reverse = nullptr;
    m_int_cityId = cityId;
    m_bool_cityNamed = true;
    if (m_label_cityName)
        m_label_cityName->setText(cityName);
    // The old no-result message is hidden while the picked city's stores are fetched, and the list
    // scrolls back to the top.
    setHidden(m_label_noResult, true);
    if (m_tableView)
        m_tableView->setContentOffset({0, 0}, true);
    // While a by-city action is held no new one is made; only viewWillDisappear clears it.
    if (m_action_storeListByCity)
        return;
    m_action_storeListByCity = makeAction<BRVStoreListByCityAction>(*this);
    m_action_storeListByCity->requestStoreList();
}

core::Dictionary BRVShopSearchViewController::onRequestStoreListAction() {
    // The position values come from the PositionFix as it gives them; promotion mode adds the id,
    // converted to an integer by core::Value.
    core::Dictionary parameters{{"longitude", m_positionFix->longitude()},
                                {"latitude", m_positionFix->latitude()}};
    if (isPromotionMode())
        parameters.set("promotionID", core::Value(m_str_promotionId).intValue());
    return parameters;
}

core::Dictionary BRVShopSearchViewController::onRequestStoreListByCityAction() {
    return {{"cityID", m_int_cityId},
            {"longitude", m_positionFix->longitude()},
            {"latitude", m_positionFix->latitude()}};
}

void BRVShopSearchViewController::onResponseStoreListSuccess(std::shared_ptr<BRVStorePackageData> package) {
    // A missing package counts as an empty list. The table reloads before the status check, so a
    // failed reply still clears the old rows.
    m_arr_storeList = package ? package->mstoreArray : decltype(m_arr_storeList){};
    if (m_tableView)
        m_tableView->reloadData();
    std::string status = package ? package->mstatus : std::string();
    // A missing package gives an empty status, which matches no message.
    if (status != "Success" || m_arr_storeList.empty())
        return showNoResult(status);
    createRightMenuButton("shopSearch_map");
    setHidden(m_label_noResult, true);
    if (isPromotionMode() && m_label_localShopCount)
        m_label_localShopCount->setText(storeCountText(m_arr_storeList.size()));
    setHidden(m_view_shopSearch, isPromotionMode());
    setHidden(m_view_localShop, !isPromotionMode());
}

void BRVShopSearchViewController::showNoResult(const std::string& status) {
    if (!isPromotionMode())
        setHidden(m_view_shopSearch, false);
    auto found = std::ranges::find(noResultTexts, status, &NoResultText::status);
    // The label is shown even when the status matched none, with whatever text it held.
    if (found != noResultTexts.end() && m_label_noResult)
        m_label_noResult->setText(found->text);
    setHidden(m_label_noResult, false);
    setHidden(m_view_localShop, true);
}

std::shared_ptr<ui::TableViewCell> BRVShopSearchViewController::cellForRow(ui::TableView& table,
                                                                           ui::IndexPath indexPath) {
    // A dequeued cell of another type counts as none, and a new one is loaded.
    auto cell = std::dynamic_pointer_cast<BRVShopSearchListCell>(
        table.dequeueReusableCell(BRVShopSearchListCell::reuseIdentifier));
    if (!cell)
        cell = BRVShopSearchListCell::load();
    auto row = static_cast<size_t>(indexPath.row);
    // A row past the list or a null store leaves the cell unfilled.
    if (cell && row < m_arr_storeList.size() && m_arr_storeList[row])
        cell->showStore(*m_arr_storeList[row]);
    return cell;
}

void BRVShopSearchViewController::didSelectRow(ui::TableView& table, ui::IndexPath indexPath) {
    // The whole list goes with the row as the chosen index, so the detail screen can pin every
    // store.
    table.deselectRow(indexPath, true);
    Go2PageUtility::go2StoreDetailViewController(self(), m_arr_storeList, indexPath.row);
}

void BRVShopSearchViewController::onButtonActionBack(std::shared_ptr<ui::Control> sender) {
    // Promotion mode goes back as the base screen does; the locator opens the shell's drawer
    // instead.
    if (isPromotionMode())
        return BRVBaseViewController::onButtonActionBack(sender);
    ShellLinks::current().toggleDrawer(true, {});
}

void BRVShopSearchViewController::rightDrawerButtonPress(std::shared_ptr<ui::Control>) {
    // The map opens on the first store; with no stores the button does nothing.
    if (!m_arr_storeList.empty())
        Go2PageUtility::go2StoreDetailViewController(self(), m_arr_storeList, 0);
}

void BRVShopSearchViewController::onButtonActionSelectedCity(std::shared_ptr<ui::Control>) {
    Go2PageUtility::go2CityListViewController(self(), true);
}
