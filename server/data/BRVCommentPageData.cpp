/*
 * Builds one comment page from a reply: the total and current page are read as integers, and each
 * element of Comments becomes a comment.
 */
#include "server/data/BRVCommentPageData.h"

#include "server/data/ModelConversion.h"

std::shared_ptr<BRVCommentPageData> BRVCommentPageData::fromJSON(const core::Value& reply) {
    auto page = std::make_shared<BRVCommentPageData>();
    page->mtotalCount = conversion::integer(reply["TotalCount"]);
    page->mcurrentPage = conversion::integer(reply["CurrentPage"]);
    page->mcommentsArray = conversion::models<BRVCommentData>(reply["Comments"]);
    return page;
}
