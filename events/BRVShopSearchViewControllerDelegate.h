#pragma once

#include <cstdint>
#include <string>

// Receives the city chosen in the city list's store mode.
class BRVShopSearchViewControllerDelegate {
public:
    virtual ~BRVShopSearchViewControllerDelegate() = default;
    virtual void receiveSelectedCityId(int32_t cityId, const std::string& cityName) = 0;
};
