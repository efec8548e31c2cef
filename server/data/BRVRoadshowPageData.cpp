/*
 * Builds the road-show list page: a flag for the current city, the central road show's id and one
 * BRVRoadShowData per Roadshows element.
 */
#include "server/data/BRVRoadshowPageData.h"

#include "server/data/ModelConversion.h"

std::shared_ptr<BRVRoadshowPageData> BRVRoadshowPageData::fromJSON(const core::Value& reply) {
    auto page = std::make_shared<BRVRoadshowPageData>();
    page->mcurrentCityHasRoadshow = conversion::boolean(reply["CurrentCityHasRoadshow"]);
    page->mcentralRoadshowID = conversion::integer(reply["CentralRoadshowID"]);
    page->mroadshowArray = conversion::models<BRVRoadShowData>(reply["Roadshows"]);
    return page;
}
