/*
 * Row for removing a favourite: a POST with statusTest set to Check::None.
 */
#include "server/actions/BRVRemoveMyFavoriteAction.h"

const ActionRow& BRVRemoveMyFavoriteAction::row() const {
    static constexpr ActionRow settings{
        .path = "/umbraco/api/MobileLookApi/RemoveMyFavorite",
        .method = ActionMethod::Post,
        .statusTest = Check::None,
    };
    return settings;
}
