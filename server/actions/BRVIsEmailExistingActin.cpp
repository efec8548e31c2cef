/*
 * Gives the e-mail check its endpoint through the shared rowFor helper.
 */
#include "server/actions/BRVIsEmailExistingActin.h"

const ActionRow& BRVIsEmailExistingActin::row() const {
    static constexpr ActionRow settings = rowFor("/umbraco/api/MobileMemberApi/IsKnownEmail");
    return settings;
}
