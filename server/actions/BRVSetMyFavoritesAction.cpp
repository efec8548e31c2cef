/*
 * Row for saving favourites: a POST whose statusTest is Check::Quiet.
 */
#include "server/actions/BRVSetMyFavoritesAction.h"

const ActionRow& BRVSetMyFavoritesAction::row() const {
    static constexpr ActionRow settings{
        .path = "/umbraco/api/MobileLookApi/SetMyFavorites",
        .method = ActionMethod::Post,
        .statusTest = Check::Quiet,
    };
    return settings;
}
