#pragma once

#include "platform/core/Value.h"
#include "server/actions/ActionRow.h"

// What the two actions of the like call share: their row and the counts they read from the reply.
class BRVLikeReply {
public:
    // Its JSON test lets only a reply through to the success path.
    static const ActionRow& row();
    // "Likes" and "HadFavorited" of the reply, as integers.
    static core::Dictionary counts(const core::Value& reply);
};
