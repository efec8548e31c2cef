/*
 * Holds the like endpoint's row and reads the like counts out of a reply.
 */
#include "server/actions/BRVLikeReply.h"

#include "server/data/ModelConversion.h"

const ActionRow& BRVLikeReply::row() {
    static constexpr ActionRow settings{
        .path = "/umbraco/api/MobileLookApi/Like",
        .method = ActionMethod::Post,
        .jsonTest = Check::Alerting,
        .failsOnBadJSON = false,
    };
    return settings;
}

// Each field goes through conversion::integer, so both keys are always present in the result.
core::Dictionary BRVLikeReply::counts(const core::Value& reply) {
    return {{"Likes", conversion::integer(reply["Likes"])},
            {"HadFavorited", conversion::integer(reply["HadFavorited"])}};
}
