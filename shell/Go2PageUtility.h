#pragma once

#include "platform/core/Value.h"
#include "server/data/BRVPromotionData.h"
#include "server/data/BRVReservationData.h"
#include "server/data/BRVRoadShowData.h"
#include "server/data/BRVStoreData.h"
#include "shell/RouteSteps.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The one place where a screen opens another. Each operation stands for one destination, a row of
// shell/Routes.h: it makes the screen of the class bound to the row, sets its entry properties and shows it
// (see RouteSteps). Screens are made by name, so the router needs no screen's header.
class Go2PageUtility {
public:
    Go2PageUtility() = delete;

    // Opens an http or https address in the system browser; nothing, null, an empty text or any other
    // value opens nothing. The text is used as it is, not trimmed.
    static void go2WebsiteWithURLStr(const core::Value& urlStr);

    using Caller = RouteSteps::Caller;
    static void go2WebViewController(const Caller& caller, const std::string& title,
                                     const std::string& urlStr);
    static void go2NewCosmeticViewController(const Caller& caller);
    static void go2CosmeticDetailViewController(const Caller& caller, int32_t lookID);
    static void go2NewCosmeticSearchViewController(const Caller& caller);
    static void go2NewCosmeticSearchResultViewController(const Caller& caller);
    static void go2SearchResultViewController(const Caller& caller, const std::string& keyword,
                                              int32_t categoryID, const std::string& categoryName);
    static void go2PolicyViewController(const Caller& caller, bool isRegister);
    static void go2RoadShowListViewController(const Caller& caller);
    static void go2RoadShowHelpViewController(const Caller& caller);
    static void go2RoadShowTimeSelectViewController(const Caller& caller,
                                                    const std::shared_ptr<BRVRoadShowData>& roadShow);
    static void go2CityRoadShowListViewController(const Caller& caller, const std::string& cityID,
                                                  const std::string& cityName);
    // The caller becomes the city list's delegate, held weakly.
    static void go2CityListViewController(const Caller& caller, bool isStoreByCity);
    // Pushed over a promotion list, else the drawer's new centre; an empty id opens the locator.
    static void go2ShopSearchListViewController(const Caller& caller, const std::string& promotionID);
    static void go2StoreDetailViewController(const Caller& caller,
                                             const std::vector<std::shared_ptr<BRVStoreData>>& storeArray,
                                             int32_t selectedIndex);
    static void go2ReservationViewController(const Caller& caller,
                                             const std::shared_ptr<BRVRoadShowData>& roadShow);
    static void go2LikeViewController(const Caller& caller);
    static void go2ProductScanViewController(const Caller& caller);
    static void go2ProductInfoViewController(const Caller& caller, const std::string& productID,
                                             const std::string& barCode);
    // Login and registration are pushed when the caller's stack holds a screen that waits for the login
    // (LoginGates), else made the drawer's centre; no caller makes the centre.
    static void go2LoginViewController(const Caller& caller);
    static void go2LoginViewControllerByNoLogin(const Caller& caller);
    static void go2RegisterViewController(const Caller& caller);
    static void go2ForgetPasswordViewController(const Caller& caller);
    static void go2ModifyPasswordViewController(const Caller& caller);
    static void go2PersonalCenterViewController(const Caller& caller);
    static void go2MyPointsViewController(const Caller& caller);
    static void go2MyQAViewController(const Caller& caller);
    static void go2MyPersonalInfoViewController(const Caller& caller);
    // Without a reservation the screen loads all of the member's reservations.
    static void go2MyReservationViewController(const Caller& caller,
                                               const std::shared_ptr<BRVReservationData>& reservationData);
    // An empty store id shows all promotions, else that store's.
    static void go2PromotionListViewController(const Caller& caller, const std::string& storeID);
    // The share screens take the share content dictionary (member/ShareContent.h).
    static void go2ShareViewController(const Caller& caller, const core::Dictionary& shareContentDict);
    static void go2ShareReservationViewController(const Caller& caller,
                                                  const std::shared_ptr<BRVReservationData>& reservationData,
                                                  const core::Dictionary& shareContentDict);
    static void go2SharePromotionViewController(const Caller& caller,
                                                const std::shared_ptr<BRVPromotionData>& promotionData,
                                                const core::Dictionary& shareContentDict);
};
