/*
 * Builds a city from one list element; its id key is "Id", not "ID".
 */
#include "server/data/BRVCityData.h"

#include "server/data/ModelConversion.h"

std::shared_ptr<BRVCityData> BRVCityData::fromJSON(const core::Value& element) {
    auto city = std::make_shared<BRVCityData>();
    city->mid = conversion::integer(element["Id"]);
    city->mcityName = conversion::unchanged(element["Name"]);
    return city;
}
