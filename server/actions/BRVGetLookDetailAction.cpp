/*
 * Gives the look detail action its endpoint, with an alerting JSON test.
 */
#include "server/actions/BRVGetLookDetailAction.h"

const ActionRow& BRVGetLookDetailAction::row() const {
    static constexpr ActionRow settings{
        .path = "/umbraco/api/MobileLookApi/GetDetail",
        .jsonTest = Check::Alerting,
    };
    return settings;
}
