/*
 * Builds a page of looks from a search or category reply: the totals, the page number and one look
 * per element of Looks.
 */
#include "server/data/BRVLookPageData.h"

#include "server/data/ModelConversion.h"

std::shared_ptr<BRVLookPageData> BRVLookPageData::fromJSON(const core::Value& reply,
                                                           const core::Value& upOrDown) {
    auto page = std::make_shared<BRVLookPageData>();
    page->mtotalCount = conversion::integer(reply["TotalCount"]);
    page->mcurrentPage = conversion::integer(reply["CurrentPage"]);
    page->mlooksArray = conversion::models<BRVLookData>(reply["Looks"]);
    // An empty page keeps misUpOrDown false, whatever the request asked for.
    if (!page->mlooksArray.empty())
        page->misUpOrDown = conversion::boolean(upOrDown);
    return page;
}
