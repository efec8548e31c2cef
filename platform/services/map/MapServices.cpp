/*
 * Gives maps their platform services. Tiles are fetched as remote images from an address built
 * from the "mapTileURL" template. Positions come from a location manager owned by a PositionWatch,
 * which lives as long as the handle watchPosition returns.
 */
#include "platform/services/map/MapServices.h"

#include "platform/core/Settings.h"
#include "platform/services/images/RemoteImageLoader.h"
#include "platform/services/location/LocationManager.h"

namespace services {

namespace {

// A location manager that hands each fix to a map while it lives.
class PositionWatch final : public LocationManagerDelegate {
public:
    explicit PositionWatch(ui::MapEnvironment::PositionHandler handler) : m_handler(std::move(handler)) {}

    // The manager holds its delegate only weakly, so the watch lives only as long as the caller
    // keeps the returned handle.
    void start(const std::shared_ptr<PositionWatch>& self) {
        m_manager->setDelegate(self);
        m_manager->setDesiredAccuracy(LocationManager::accuracyHundredMeters);
        m_manager->startUpdatingLocation();
    }

    void locationManagerDidUpdate(LocationManager&, const Location& location,
                                  const std::optional<Location>&) override {
        m_handler(location.coordinate);
    }
    // Failures are dropped: the map simply gets no positions.
    void locationManagerDidFail(LocationManager&, LocationError) override {}

private:
    ui::MapEnvironment::PositionHandler m_handler;
    std::shared_ptr<LocationManager> m_manager{LocationManager::create()};
};

} // namespace

void MapServices::install() {
    ui::MapView::setEnvironment(std::make_shared<MapServices>());
}

std::uint64_t MapServices::loadTile(const ui::MapTileKey& tile, TileHandler handler) {
    auto url = ui::tileAddress(core::Settings::text(tileSettingKey), tile);
    return RemoteImageLoader::shared().load(
        url, [handler = std::move(handler)](RemoteImageLoader::ImagePtr image, bool) {
            // The loader's second argument is not passed on to the map.
            handler(std::move(image));
        });
}

void MapServices::cancelTile(std::uint64_t token) {
    RemoteImageLoader::shared().cancel(token);
}

std::shared_ptr<void> MapServices::watchPosition(PositionHandler handler) {
    auto watch = std::make_shared<PositionWatch>(std::move(handler));
    watch->start(watch);
    // Releasing this handle destroys the watch and its manager, whose destructor stops the
    // updates.
    return watch;
}

} // namespace services
