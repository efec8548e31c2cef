/*
 * Each operation hands RouteSteps::open one row of routes plus the entry values for the new
 * screen, keyed by the names listed in that screen's EntryProperties table; the row alone decides
 * how the screen is shown. The one exception opens an address in the system browser. A name the
 * table lacks, or a value of the wrong kind, makes set throw std::invalid_argument before anything
 * is shown. A key renamed in a screen must therefore be renamed here as well.
 */
#include "shell/Go2PageUtility.h"

#include "platform/services/browser/Browser.h"
#include "server/status/JRTStringUtility.h"
#include "shell/Routes.h"

void Go2PageUtility::go2WebsiteWithURLStr(const core::Value& urlStr) {
    // The value goes through safeStringFromObject first, and only a result whose text() is
    // non-null and non-empty reaches the browser; any other result returns quietly.
    auto safe = safeStringFromObject(urlStr);
    auto const* text = safe.text();
    if (!text || text->empty())
        return;
    services::Browser::open(*text);
}

void Go2PageUtility::go2WebViewController(const Caller& caller, const std::string& title,
                                          const std::string& urlStr) {
    // Both texts go in untouched; webView is a Push row, so a caller that is not inside a
    // navigation stack shows nothing.
    RouteSteps::open(caller, routes::webView, {{"m_str_title", title}, {"m_str_url", urlStr}});
}

void Go2PageUtility::go2NewCosmeticViewController(const Caller& caller) {
    // newCosmetic is a Swap row, so the caller's stack is never looked at: the screen becomes the
    // root of a new drawer centre. The same holds for like, productScan and personalCenter.
    RouteSteps::open(caller, routes::newCosmetic);
}

void Go2PageUtility::go2CosmeticDetailViewController(const Caller& caller, int32_t lookID) {
    // The look id must land in an integer property, and EntryProperties turns down a flag or a
    // text for it.
    RouteSteps::open(caller, routes::cosmeticDetail, {{"m_int_lookID", lookID}});
}

void Go2PageUtility::go2NewCosmeticSearchViewController(const Caller& caller) {
    RouteSteps::open(caller, routes::newSearch);
}

void Go2PageUtility::go2NewCosmeticSearchResultViewController(const Caller& caller) {
    // This uses the same row as go2SearchResultViewController but passes no entries, so keyword,
    // category id and category name keep whatever the new screen starts with.
    RouteSteps::open(caller, routes::searchResult);
}

void Go2PageUtility::go2SearchResultViewController(const Caller& caller, const std::string& keyword,
                                                   int32_t categoryID, const std::string& categoryName) {
    RouteSteps::open(
        caller, routes::searchResult,
        {{"m_str_keyword", keyword}, {"m_int_categoryID", categoryID}, {"m_str_categoryName", categoryName}});
}

void Go2PageUtility::go2PolicyViewController(const Caller& caller, bool isRegister) {
    RouteSteps::open(caller, routes::policy, {{"m_bool_isRegister", isRegister}});
}

void Go2PageUtility::go2RoadShowListViewController(const Caller& caller) {
    // roadShowList watches personalCenter. Opened from a stack that holds the personal centre
    // screen or a registered subclass of it, it is pushed; otherwise it replaces the drawer
    // centre.
    RouteSteps::open(caller, routes::roadShowList);
}

void Go2PageUtility::go2RoadShowHelpViewController(const Caller& caller) {
    RouteSteps::open(caller, routes::roadShowHelp);
}

void Go2PageUtility::go2RoadShowTimeSelectViewController(const Caller& caller,
                                                         const std::shared_ptr<BRVRoadShowData>& roadShow) {
    RouteSteps::open(caller, routes::roadShowTimeSelect, {{"m_data_roadShow", core::ObjectPtr(roadShow)}});
}

void Go2PageUtility::go2CityRoadShowListViewController(const Caller& caller, const std::string& cityID,
                                                       const std::string& cityName) {
    RouteSteps::open(caller, routes::cityRoadShowList,
                     {{"m_str_cityId", cityID}, {"m_str_cityName", cityName}});
}

void Go2PageUtility::go2CityListViewController(const Caller& caller, bool isStoreByCity) {
    // The caller goes in as an object and is cast to the delegate type; a caller whose class does
    // not implement that type fails the conversion, and set throws.
    RouteSteps::open(
        caller, routes::cityList,
        {{"m_bool_isStoreByCity", isStoreByCity}, {"m_delegate_shopSearch", core::ObjectPtr(caller)}});
}

void Go2PageUtility::go2ShopSearchListViewController(const Caller& caller, const std::string& promotionID) {
    // shopSearch watches promotionList: called from a stack holding a promotion list it pushes,
    // and from anywhere else it swaps the centre.
    RouteSteps::open(caller, routes::shopSearch, {{"m_str_promotionId", promotionID}});
}

void Go2PageUtility::go2StoreDetailViewController(
    const Caller& caller, const std::vector<std::shared_ptr<BRVStoreData>>& storeArray,
    int32_t selectedIndex) {
    // Stores become object values so the list property can cast each one back. A single null or
    // foreign item rejects the whole list, and set throws.
    core::Array stores;
    for (auto& store : storeArray)
        stores.emplace_back(core::ObjectPtr(store));
    RouteSteps::open(caller, routes::storeDetail,
                     {{"m_arr_store", stores}, {"m_int_selectedIndex", selectedIndex}});
}

void Go2PageUtility::go2ReservationViewController(const Caller& caller,
                                                  const std::shared_ptr<BRVRoadShowData>& roadShow) {
    RouteSteps::open(caller, routes::reservation, {{"m_data_roadshow", core::ObjectPtr(roadShow)}});
}

void Go2PageUtility::go2LikeViewController(const Caller& caller) {
    RouteSteps::open(caller, routes::like);
}

void Go2PageUtility::go2ProductScanViewController(const Caller& caller) {
    RouteSteps::open(caller, routes::productScan);
}

void Go2PageUtility::go2ProductInfoViewController(const Caller& caller, const std::string& productID,
                                                  const std::string& barCode) {
    RouteSteps::open(caller, routes::productInfo,
                     {{"m_str_barCode", barCode}, {"m_str_productID", productID}});
}

void Go2PageUtility::go2LoginViewController(const Caller& caller) {
    // login pushes only when the caller's stack holds one of the LoginGates screens and swaps
    // otherwise, whereas loginByNoLogin is a plain Push and shows nothing without a stack.
    RouteSteps::open(caller, routes::login);
}

void Go2PageUtility::go2LoginViewControllerByNoLogin(const Caller& caller) {
    RouteSteps::open(caller, routes::loginByNoLogin);
}

void Go2PageUtility::go2RegisterViewController(const Caller& caller) {
    RouteSteps::open(caller, routes::registration);
}

void Go2PageUtility::go2ForgetPasswordViewController(const Caller& caller) {
    RouteSteps::open(caller, routes::forgetPassword);
}

void Go2PageUtility::go2ModifyPasswordViewController(const Caller& caller) {
    RouteSteps::open(caller, routes::modifyPassword);
}

void Go2PageUtility::go2PersonalCenterViewController(const Caller& caller) {
    RouteSteps::open(caller, routes::personalCenter);
}

void Go2PageUtility::go2MyPointsViewController(const Caller& caller) {
    RouteSteps::open(caller, routes::myPoints);
}

void Go2PageUtility::go2MyQAViewController(const Caller& caller) {
    RouteSteps::open(caller, routes::myQA);
}

void Go2PageUtility::go2MyPersonalInfoViewController(const Caller& caller) {
    RouteSteps::open(caller, routes::myPersonalInfo);
}

void Go2PageUtility::go2MyReservationViewController(
    const Caller& caller, const std::shared_ptr<BRVReservationData>& reservationData) {
    RouteSteps::open(caller, routes::myReservation,
                     {{"m_data_reservation", core::ObjectPtr(reservationData)}});
}

void Go2PageUtility::go2PromotionListViewController(const Caller& caller, const std::string& storeID) {
    // promotionList watches storeDetail: it is pushed over a store detail and otherwise becomes
    // the new centre.
    RouteSteps::open(caller, routes::promotionList, {{"m_str_storeID", storeID}});
}

void Go2PageUtility::go2ShareViewController(const Caller& caller, const core::Dictionary& shareContentDict) {
    // The dictionary goes under contentDict, a name without the m_ prefix, which the share
    // screens' tables must list exactly as written.
    RouteSteps::open(caller, routes::share, {{"contentDict", shareContentDict}});
}

void Go2PageUtility::go2ShareReservationViewController(
    const Caller& caller, const std::shared_ptr<BRVReservationData>& reservationData,
    const core::Dictionary& shareContentDict) {
    RouteSteps::open(
        caller, routes::shareReservation,
        {{"m_data_reservation", core::ObjectPtr(reservationData)}, {"contentDict", shareContentDict}});
}

void Go2PageUtility::go2SharePromotionViewController(const Caller& caller,
                                                     const std::shared_ptr<BRVPromotionData>& promotionData,
                                                     const core::Dictionary& shareContentDict) {
    RouteSteps::open(
        caller, routes::sharePromotion,
        {{"m_data_promotion", core::ObjectPtr(promotionData)}, {"contentDict", shareContentDict}});
}
