/*
 * Builds a comment from one list element: ID is read as an integer, and UserName, Date and Message
 * are kept as the reply gives them.
 */
#include "server/data/BRVCommentData.h"

#include "server/data/ModelConversion.h"

std::shared_ptr<BRVCommentData> BRVCommentData::fromJSON(const core::Value& element) {
    auto comment = std::make_shared<BRVCommentData>();
    comment->mid = conversion::integer(element["ID"]);
    comment->muserName = conversion::unchanged(element["UserName"]);
    comment->mdate = conversion::unchanged(element["Date"]);
    comment->mmessage = conversion::unchanged(element["Message"]);
    return comment;
}
