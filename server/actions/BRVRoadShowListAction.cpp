/*
 * Picks the road-show endpoint from m_withCity and builds one BRVRoadshowPageData from the whole
 * reply for the delegate.
 */
#include "server/actions/BRVRoadShowListAction.h"

#include "server/actions/ActionRowChoice.h"

const ActionRow& BRVRoadShowListAction::row() const {
    static constexpr ActionRowChoice rows{
        {
            .path = "/umbraco/api/MobileRoadshowApi/GetAll",
            .reachability = Check::Alerting,
            .jsonTest = Check::Alerting,
        },
        "/umbraco/api/MobileRoadshowApi/GetRoadshowByCity",
    };
    // Only m_withCity, which requestRoadShowListWithCity sets, decides which row is returned.
    return rows.chosen(m_withCity);
}

void BRVRoadShowListAction::succeed(Delegate& delegate, const std::optional<core::Value>& json,
                                    const net::HttpRequestPtr&) {
    delegate.onResponseRoadShowListSuccess(BRVRoadshowPageData::fromJSON(*json));
}
