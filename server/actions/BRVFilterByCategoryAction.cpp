/*
 * Settings of the category filter: its own path and an alerting JSON test.
 */
#include "server/actions/BRVFilterByCategoryAction.h"

const ActionRow& BRVFilterByCategoryAction::row() const {
    static constexpr ActionRow settings{
        .path = "/umbraco/api/MobileLookApi/FilterByCategory",
        .jsonTest = Check::Alerting,
    };
    return settings;
}
