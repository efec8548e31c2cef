#include "shell/Go2PageUtility.h"

#include "platform/services/Browser.h"
#include "server/status/JRTStringUtility.h"

namespace {

using enum ScreenLayout;
using enum ShownBy;

// The destinations: the registered screen class each route makes, its layout and how it is shown.
const Route webView{"BRVWebViewController", Plain, Push};
const Route newCosmetic{"BRVNewCosmeticViewController", Tall, Swap};
const Route cosmeticDetail{"BRVCosmeticDetailViewController", Tall, Push};
const Route newSearch{"BRVNewSearchViewController", Tall, Push};
const Route searchResult{"BRVNewSearchResultViewController", Tall, Push};
const Route policy{"BRVPolicyViewController", Plain, Push};
const Route roadShowList{
    "BRVRoadShowListViewController", Plain, PushOrSwap, {"BRVPersonalCenterViewController"}};
const Route roadShowHelp{"BRVRoadShowHelpViewController", Plain, Push};
const Route roadShowTimeSelect{"BRVRoadShowTimeSelectViewController", Plain, Push};
const Route cityRoadShowList{"BRVCityRoadShowListViewController", Plain, Push};
const Route cityList{"BRVCityListViewController", Plain, Push};
const Route shopSearch{"BRVShopSearchViewController", Plain, PushOrSwap, {"BRVPromotionListViewController"}};
const Route storeDetail{"BRVStoreDetailViewController", Plain, Push};
const Route reservation{"BRVReservationViewController", Plain, Push};
const Route like{"BRVLikeViewController", Tall, Swap};
const Route productScan{"BRVProductScanViewController", Plain, Swap};
const Route productInfo{"BRVProductInfoViewController", Tall, Push};
// The screens that wait for a login: login and registration return to them.
const std::vector<std::string_view> loginGates{"BRVProductInfoViewController",
                                               "BRVRoadShowTimeSelectViewController"};
const Route login{"BRVLoginViewController", Tall, PushOrSwap, loginGates};
const Route loginByNoLogin{"BRVLoginViewController", Tall, Push};
const Route registration{"BRVRegisterViewController", Tall, PushOrSwap, loginGates};
const Route forgetPassword{"BRVForgetPasswordViewController", Plain, Push};
const Route modifyPassword{"BRVModifyPasswordViewController", Plain, Push};
const Route personalCenter{"BRVPersonalCenterViewController", Tall, Swap};
const Route myPoints{"BRVMyPointsViewController", Tall, Push};
const Route myQA{"BRVMyQAViewController", Plain, Push};
const Route myPersonalInfo{"BRVMyPersonalInfoViewController", Tall, Push};
const Route myReservation{"BRVMyReservationViewController", Plain, Push};
const Route promotionList{
    "BRVPromotionListViewController", Plain, PushOrSwap, {"BRVStoreDetailViewController"}};
const Route share{"BRVShareViewController", Tall, Push};
const Route shareReservation{"BRVReservationShareViewController", Plain, Push};
const Route sharePromotion{"BRVPromotionShareViewController", Plain, Push};

} // namespace

void Go2PageUtility::go2WebsiteWithURLStr(const core::Value& urlStr) {
    auto safe = safeStringFromObject(urlStr);
    auto const* text = safe.text();
    if (!text || text->empty())
        return;
    services::Browser::open(*text);
}

void Go2PageUtility::go2WebViewController(const Caller& caller, const std::string& title,
                                          const std::string& urlStr) {
    RouteSteps::open(caller, webView, {{"m_str_title", title}, {"m_str_url", urlStr}});
}

void Go2PageUtility::go2NewCosmeticViewController(const Caller& caller) {
    RouteSteps::open(caller, newCosmetic);
}

void Go2PageUtility::go2CosmeticDetailViewController(const Caller& caller, int32_t lookID) {
    RouteSteps::open(caller, cosmeticDetail, {{"m_int_lookID", lookID}});
}

void Go2PageUtility::go2NewCosmeticSearchViewController(const Caller& caller) {
    RouteSteps::open(caller, newSearch);
}

void Go2PageUtility::go2NewCosmeticSearchResultViewController(const Caller& caller) {
    RouteSteps::open(caller, searchResult);
}

void Go2PageUtility::go2SearchResultViewController(const Caller& caller, const std::string& keyword,
                                                   int32_t categoryID, const std::string& categoryName) {
    RouteSteps::open(
        caller, searchResult,
        {{"m_str_keyword", keyword}, {"m_int_categoryID", categoryID}, {"m_str_categoryName", categoryName}});
}

void Go2PageUtility::go2PolicyViewController(const Caller& caller, bool isRegister) {
    RouteSteps::open(caller, policy, {{"m_bool_isRegister", isRegister}});
}

void Go2PageUtility::go2RoadShowListViewController(const Caller& caller) {
    RouteSteps::open(caller, roadShowList);
}

void Go2PageUtility::go2RoadShowHelpViewController(const Caller& caller) {
    RouteSteps::open(caller, roadShowHelp);
}

void Go2PageUtility::go2RoadShowTimeSelectViewController(const Caller& caller,
                                                         const std::shared_ptr<BRVRoadShowData>& roadShow) {
    RouteSteps::open(caller, roadShowTimeSelect, {{"m_data_roadShow", core::ObjectPtr(roadShow)}});
}

void Go2PageUtility::go2CityRoadShowListViewController(const Caller& caller, const std::string& cityID,
                                                       const std::string& cityName) {
    RouteSteps::open(caller, cityRoadShowList, {{"m_str_cityId", cityID}, {"m_str_cityName", cityName}});
}

void Go2PageUtility::go2CityListViewController(const Caller& caller, bool isStoreByCity) {
    RouteSteps::open(
        caller, cityList,
        {{"m_bool_isStoreByCity", isStoreByCity}, {"m_delegate_shopSearch", core::ObjectPtr(caller)}});
}

void Go2PageUtility::go2ShopSearchListViewController(const Caller& caller, const std::string& promotionID) {
    RouteSteps::open(caller, shopSearch, {{"m_str_promotionId", promotionID}});
}

void Go2PageUtility::go2StoreDetailViewController(
    const Caller& caller, const std::vector<std::shared_ptr<BRVStoreData>>& storeArray,
    int32_t selectedIndex) {
    core::Array stores;
    for (auto& store : storeArray)
        stores.emplace_back(core::ObjectPtr(store));
    RouteSteps::open(caller, storeDetail, {{"m_arr_store", stores}, {"m_int_selectedIndex", selectedIndex}});
}

void Go2PageUtility::go2ReservationViewController(const Caller& caller,
                                                  const std::shared_ptr<BRVRoadShowData>& roadShow) {
    RouteSteps::open(caller, reservation, {{"m_data_roadshow", core::ObjectPtr(roadShow)}});
}

void Go2PageUtility::go2LikeViewController(const Caller& caller) {
    RouteSteps::open(caller, like);
}

void Go2PageUtility::go2ProductScanViewController(const Caller& caller) {
    RouteSteps::open(caller, productScan);
}

void Go2PageUtility::go2ProductInfoViewController(const Caller& caller, const std::string& productID,
                                                  const std::string& barCode) {
    RouteSteps::open(caller, productInfo, {{"m_str_barCode", barCode}, {"m_str_productID", productID}});
}

void Go2PageUtility::go2LoginViewController(const Caller& caller) {
    RouteSteps::open(caller, login);
}

void Go2PageUtility::go2LoginViewControllerByNoLogin(const Caller& caller) {
    RouteSteps::open(caller, loginByNoLogin);
}

void Go2PageUtility::go2RegisterViewController(const Caller& caller) {
    RouteSteps::open(caller, registration);
}

void Go2PageUtility::go2ForgetPasswordViewController(const Caller& caller) {
    RouteSteps::open(caller, forgetPassword);
}

void Go2PageUtility::go2ModifyPasswordViewController(const Caller& caller) {
    RouteSteps::open(caller, modifyPassword);
}

void Go2PageUtility::go2PersonalCenterViewController(const Caller& caller) {
    RouteSteps::open(caller, personalCenter);
}

void Go2PageUtility::go2MyPointsViewController(const Caller& caller) {
    RouteSteps::open(caller, myPoints);
}

void Go2PageUtility::go2MyQAViewController(const Caller& caller) {
    RouteSteps::open(caller, myQA);
}

void Go2PageUtility::go2MyPersonalInfoViewController(const Caller& caller) {
    RouteSteps::open(caller, myPersonalInfo);
}

void Go2PageUtility::go2MyReservationViewController(
    const Caller& caller, const std::shared_ptr<BRVReservationData>& reservationData) {
    RouteSteps::open(caller, myReservation, {{"m_data_reservation", core::ObjectPtr(reservationData)}});
}

void Go2PageUtility::go2PromotionListViewController(const Caller& caller, const std::string& storeID) {
    RouteSteps::open(caller, promotionList, {{"m_str_storeID", storeID}});
}

void Go2PageUtility::go2ShareViewController(const Caller& caller, const core::Dictionary& shareContentDict) {
    RouteSteps::open(caller, share, {{"contentDict", shareContentDict}});
}

void Go2PageUtility::go2ShareReservationViewController(
    const Caller& caller, const std::shared_ptr<BRVReservationData>& reservationData,
    const core::Dictionary& shareContentDict) {
    RouteSteps::open(
        caller, shareReservation,
        {{"m_data_reservation", core::ObjectPtr(reservationData)}, {"contentDict", shareContentDict}});
}

void Go2PageUtility::go2SharePromotionViewController(const Caller& caller,
                                                     const std::shared_ptr<BRVPromotionData>& promotionData,
                                                     const core::Dictionary& shareContentDict) {
    RouteSteps::open(
        caller, sharePromotion,
        {{"m_data_promotion", core::ObjectPtr(promotionData)}, {"contentDict", shareContentDict}});
}
