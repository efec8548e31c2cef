#pragma once

#include "events/BRVShopSearchViewControllerDelegate.h"
#include "events/PositionFix.h"
#include "platform/services/location/ReverseGeocoder.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConnections.h"
#include "platform/ui/TableView.h"
#include "server/actions/BRVStoreListAction.h"
#include "server/actions/BRVStoreListByCityAction.h"
#include "shell/BRVBaseViewController.h"

#include <memory>
#include <string>
#include <vector>

// The store locator. Without a promotion id it lists the stores near the device's position under the city
// found there, and a city's stores once one is picked on the city list; with one it lists the nearby stores
// of that promotion. A row, or the bar's map button, opens the stores on the map.
class BRVShopSearchViewController : public BRVBaseViewController,
                                    public ui::LayoutOwner,
                                    public BRVStoreListActionDelegate,
                                    public BRVStoreListByCityActionDelegate,
                                    public BRVShopSearchViewControllerDelegate,
                                    public services::ReverseGeocoderDelegate,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
public:
    static constexpr double rowHeight = 70;

    static constexpr std::string_view name = "BRVShopSearchViewController";
    std::string className() const override { return std::string(name); }
    const ui::LayoutConnections& layoutConnections() const override;
    const EntryProperties& entryProperties() const override;

    // At y 0, its title 4 points down.
    void createBackButton() override;

    // Empty: the locator; else the promotion whose stores are listed. Set by the route.
    std::string m_str_promotionId;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    bool isPromotionMode() const { return !m_str_promotionId.empty(); }

    // Lists the stores around the fix; the locator also looks up the fix's city.
    void didLocate(const services::Location& location);
    // Where no city was named, the city label offers to pick one rather than claiming to locate.
    void showCityUnknown();

    void receiveSelectedCityId(int32_t cityId, const std::string& cityName) override;

    void reverseGeocoderDidFindPlacemark(services::ReverseGeocoder&,
                                         const services::Placemark& placemark) override;
    void reverseGeocoderDidFail(services::ReverseGeocoder&, services::GeocoderError error) override;

    core::Dictionary onRequestStoreListAction() override;
    core::Dictionary onRequestStoreListByCityAction() override;
    void onResponseStoreListSuccess(std::shared_ptr<BRVStorePackageData> package) override;
    void showNoResult(const std::string& status);

    int numberOfRows(ui::TableView&, int) override { return static_cast<int>(m_arr_storeList.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, ui::IndexPath indexPath) override;
    double heightForRow(ui::TableView&, ui::IndexPath) override { return rowHeight; }
    void didSelectRow(ui::TableView& table, ui::IndexPath indexPath) override;

    void onButtonActionBack(std::shared_ptr<ui::Control> sender) override;
    void rightDrawerButtonPress(std::shared_ptr<ui::Control> sender) override;
    void onButtonActionSelectedCity(std::shared_ptr<ui::Control> sender);

    std::shared_ptr<PositionFix> m_positionFix = std::make_shared<PositionFix>(
        PositionFix::Seeking::WhileHeld, [this](const services::Location& location) { didLocate(location); },
        [this] { showCityUnknown(); });
    int32_t m_int_cityId{0};
    // The city label names a city, found at the position or picked.
    bool m_bool_cityNamed{false};
    std::vector<std::shared_ptr<BRVStoreData>> m_arr_storeList;
    std::shared_ptr<services::ReverseGeocoder> m_geocoder_reverse;
    std::shared_ptr<BRVStoreListAction> m_action_storeList;
    std::shared_ptr<BRVStoreListByCityAction> m_action_storeListByCity;

    std::shared_ptr<ui::TableView> m_tableView;
    std::shared_ptr<ui::View> m_view_shopSearch;
    std::shared_ptr<ui::Label> m_label_cityName;
    std::shared_ptr<ui::View> m_view_localShop;
    std::shared_ptr<ui::Label> m_label_localShopCount;
    std::shared_ptr<ui::Label> m_label_noResult;
};
