/*
 * Picks the promotion endpoint from m_ofStore and turns the reply into BRVPromotionData models for
 * the delegate.
 */
#include "server/actions/BRVPromotionListAction.h"

#include "server/actions/ActionRowChoice.h"
#include "server/actions/ReplyOrNothing.h"
#include "server/data/ModelConversion.h"

const ActionRow& BRVPromotionListAction::row() const {
    // Static, so both rows are built once. The second entry gives only a path.
    static constexpr ActionRowChoice rows{
        {
            .path = "/umbraco/api/MobilePromotionApi/GetAll",
            .reachability = Check::Alerting,
        },
        "/umbraco/api/MobilePromotionApi/GetAllByStore",
    };
    // Only m_ofStore, which requestPromotionListWithStoreType sets, decides which row is returned.
    return rows.chosen(m_ofStore);
}

void BRVPromotionListAction::succeed(Delegate& delegate, const std::optional<core::Value>& json,
                                     const net::HttpRequestPtr&) {
    delegate.onResponsePromotionListSuccess(conversion::models<BRVPromotionData>(replyOrNothing(json)));
}
