/*
 * Row for keyword search: the Search path with jsonTest set to Alerting.
 */
#include "server/actions/BRVSearchAction.h"

const ActionRow& BRVSearchAction::row() const {
    static constexpr ActionRow settings{
        .path = "/umbraco/api/MobileLookApi/Search",
        .jsonTest = Check::Alerting,
    };
    return settings;
}
