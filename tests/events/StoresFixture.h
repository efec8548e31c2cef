#pragma once

#include "platform/net/Reachability.h"
#include "platform/services/location/ReverseGeocoder.h"
#include "platform/services/map/MapServices.h"
#include "tests/events/EventsFixture.h"

#include <string>
#include <vector>

namespace events_testing {

// The store screens with maps and geocoding asked of the scripted transport, the device at Jiefangbei.
class StoresScreenTest : public EventsScreenTest {
protected:
    static constexpr const char* here = "29.557000,106.577000";

    void SetUp() override {
        EventsScreenTest::SetUp();
        core::Settings::set(services::MapServices::tileSettingKey, "http://tiles.test/{z}/{x}/{y}.png");
        core::Settings::set(services::ReverseGeocoder::settingKey, "http://geo.test");
        core::Settings::set(services::PositionService::settingKey, here);
        services::MapServices::install();
    }
    // The maps go while their services are there, so that they end their tile loads before the
    // scripted transport goes.
    void TearDown() override {
        driver.reset();
        window.reset();
        drawer.reset();
        navigation.reset();
        home.reset();
        loop().runUntilIdle();
        ui::MapView::setEnvironment(nullptr);
        net::Reachability::setNetworkCheck({});
        EventsScreenTest::TearDown();
    }
};

// Stores stand in a row west of the device, a hundred metres apart.
inline double storeLongitude(int id) {
    return 106.570 + 0.001 * id;
}

// A store as the store lists give it.
inline std::string storeJSON(int id, const std::string& distance, bool hasPromotion = true) {
    return R"({"ID":)" + std::to_string(id) + R"(,"Name":"专柜)" + std::to_string(id) +
           R"(","Address":"解放碑)" + std::to_string(id) + R"(号","Longitude":)" +
           std::to_string(storeLongitude(id)) + R"(,"Latitude":29.557,"PhoneNumer":"023-6000000)" +
           std::to_string(id) + R"(","OpeningTime":"10:00-22:00","HasPromotion":)" +
           (hasPromotion ? "true" : "false") + R"(,"Distance":")" + distance + R"("})";
}

inline std::shared_ptr<BRVStoreData> storeData(int id, const std::string& distance,
                                               bool hasPromotion = true) {
    auto store = std::make_shared<BRVStoreData>();
    store->mid = id;
    store->mname = "专柜" + std::to_string(id);
    store->maddress = "解放碑" + std::to_string(id) + "号";
    store->mlatitude = 29.557f;
    store->mlongitude = static_cast<float>(storeLongitude(id));
    store->mhasPromotion = hasPromotion;
    store->mdistance = distance;
    return store;
}

inline std::string storePackageJSON(const std::string& status, const std::vector<std::string>& stores) {
    std::string list;
    for (const auto& store : stores)
        list += (list.empty() ? "" : ",") + store;
    return R"({"Status":")" + status + R"(","Stores":[)" + list + "]}";
}

} // namespace events_testing
