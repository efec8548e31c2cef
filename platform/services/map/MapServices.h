#pragma once

#include "platform/ui/MapView.h"

namespace services {

// What maps take from the platform: tiles from the service named by the "mapTileURL" setting (a template
// with {z}, {x} and {y}), through the remote image loader and its caches, and the device's position from
// a location manager.
class MapServices final : public ui::MapEnvironment {
public:
    static constexpr const char* tileSettingKey = "mapTileURL";

    // Every map uses these services from now on.
    static void install();

    std::uint64_t loadTile(const ui::MapTileKey& tile, TileHandler handler) override;
    void cancelTile(std::uint64_t token) override;
    std::shared_ptr<void> watchPosition(PositionHandler handler) override;
};

} // namespace services
