/*
 * Gives the nickname check its endpoint through the shared rowFor helper.
 */
#include "server/actions/BRVIsNicknameExistingAction.h"

const ActionRow& BRVIsNicknameExistingAction::row() const {
    static constexpr ActionRow settings = rowFor("/umbraco/api/MobileMemberApi/IsNickNameExisting");
    return settings;
}
