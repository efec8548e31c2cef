/*
 * Settings of the update check: quiet status and JSON tests, so a bad reply fails without a notice
 * from either test.
 */
#include "server/actions/BRVCheckUpdateAction.h"

const ActionRow& BRVCheckUpdateAction::row() const {
    static constexpr ActionRow settings{
        .path = "/umbraco/api/MobileGeneralApi/CheckUpdate",
        .statusTest = Check::Quiet,
        .jsonTest = Check::Quiet,
        .dealsWithServerError = false,
    };
    return settings;
}
