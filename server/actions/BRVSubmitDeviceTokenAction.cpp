/*
 * Row for sending the push token: statusTest is Check::None and dealsWithServerError is false.
 */
#include "server/actions/BRVSubmitDeviceTokenAction.h"

const ActionRow& BRVSubmitDeviceTokenAction::row() const {
    static constexpr ActionRow settings{
        .path = "/umbraco/api/MobileGeneralApi/SetDeviceToken",
        .statusTest = Check::None,
        .dealsWithServerError = false,
    };
    return settings;
}
