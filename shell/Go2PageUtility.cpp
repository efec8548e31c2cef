#include "shell/Go2PageUtility.h"

#include "looks/BRVCosmeticDetailViewController.h"
#include "looks/BRVNewCosmeticViewController.h"
#include "looks/BRVNewSearchResultViewController.h"
#include "looks/BRVNewSearchViewController.h"
#include "platform/services/Browser.h"
#include "server/status/JRTStringUtility.h"
#include "shell/BRVPolicyViewController.h"
#include "shell/BRVWebViewController.h"

void Go2PageUtility::go2WebsiteWithURLStr(const core::Value& urlStr) {
    auto safe = safeStringFromObject(urlStr);
    auto const* text = safe.text();
    if (!text || text->empty())
        return;
    services::Browser::open(*text);
}

void Go2PageUtility::go2WebViewController(const Caller& caller, const std::string& title,
                                          const std::string& urlStr) {
    auto screen = RouteSteps::make<BRVWebViewController>(ScreenLayout::Plain);
    screen->m_str_title = title;
    screen->m_str_url = urlStr;
    RouteSteps::push(caller, screen);
}

void Go2PageUtility::go2NewCosmeticViewController(const Caller&) {
    RouteSteps::swapCentre(RouteSteps::make<BRVNewCosmeticViewController>(ScreenLayout::Tall));
}

void Go2PageUtility::go2CosmeticDetailViewController(const Caller& caller, int32_t lookID) {
    auto screen = RouteSteps::make<BRVCosmeticDetailViewController>(ScreenLayout::Tall);
    screen->m_int_lookID = lookID;
    RouteSteps::push(caller, screen);
}

void Go2PageUtility::go2NewCosmeticSearchViewController(const Caller& caller) {
    RouteSteps::push(caller, RouteSteps::make<BRVNewSearchViewController>(ScreenLayout::Tall));
}

void Go2PageUtility::go2NewCosmeticSearchResultViewController(const Caller& caller) {
    RouteSteps::push(caller, RouteSteps::make<BRVNewSearchResultViewController>(ScreenLayout::Tall));
}

void Go2PageUtility::go2SearchResultViewController(const Caller& caller, const std::string& keyword,
                                                   int32_t categoryID, const std::string& categoryName) {
    auto screen = RouteSteps::make<BRVNewSearchResultViewController>(ScreenLayout::Tall);
    screen->m_str_keyword = keyword;
    screen->m_int_categoryID = categoryID;
    screen->m_str_categoryName = categoryName;
    RouteSteps::push(caller, screen);
}

void Go2PageUtility::go2PolicyViewController(const Caller& caller, bool isRegister) {
    auto screen = RouteSteps::make<BRVPolicyViewController>(ScreenLayout::Plain);
    screen->m_bool_isRegister = isRegister;
    RouteSteps::push(caller, screen);
}
