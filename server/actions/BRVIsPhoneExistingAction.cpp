/*
 * Gives the phone number check its endpoint through the shared rowFor helper.
 */
#include "server/actions/BRVIsPhoneExistingAction.h"

const ActionRow& BRVIsPhoneExistingAction::row() const {
    static constexpr ActionRow settings = rowFor("/umbraco/api/MobileMemberApi/IsKnownPhoneNumber");
    return settings;
}
