/*
 * Settings and reply of the city list: an alerting reachability test, then conversion of the
 * parsed reply into city models.
 */
#include "server/actions/BRVCityListAction.h"

#include "server/data/ModelConversion.h"

const ActionRow& BRVCityListAction::row() const {
    static constexpr ActionRow settings{
        .path = "/umbraco/api/MobileGeneralApi/GetCities",
        .reachability = Check::Alerting,
    };
    return settings;
}

void BRVCityListAction::succeed(Delegate& delegate, const std::optional<core::Value>& json,
                                const net::HttpRequestPtr&) {
    std::vector<std::shared_ptr<BRVCityData>> cities;
    // Without parsed JSON the list stays empty and is still delivered as a success.
    if (json)
        cities = conversion::models<BRVCityData>(*json);
    delegate.onResponseCityListSuccess(std::move(cities));
}
