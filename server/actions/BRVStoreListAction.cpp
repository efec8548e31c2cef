/*
 * Picks the store-list endpoint from m_ofPromotion. Replies are handled in StoreListAction, since
 * this class has no reply override.
 */
#include "server/actions/BRVStoreListAction.h"

#include "server/actions/ActionRowChoice.h"

const ActionRow& BRVStoreListAction::row() const {
    static constexpr ActionRowChoice rows{
        {
            .path = "/umbraco/api/MobileStoreApi/GetStores",
            .reachability = Check::Alerting,
            .jsonTest = Check::Alerting,
        },
        "/umbraco/api/MobileStoreApi/GetStoresByPromotion",
    };
    return rows.chosen(m_ofPromotion);
}
