#pragma once

#include "platform/ui/MapGeometry.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace gfx {
class Image;
}

namespace ui {

// What a map needs from outside the toolkit: tile pictures and the device's position. The platform's
// services install one for every map.
class MapEnvironment {
public:
    using TileHandler = std::function<void(std::shared_ptr<const gfx::Image> image)>;
    using PositionHandler = std::function<void(Coordinate coordinate)>;

    virtual ~MapEnvironment() = default;
    // Loads a tile; the handler runs later on the main loop, with no image when it could not be had.
    // Returns a token for cancelTile, 0 when nothing was started.
    virtual std::uint64_t loadTile(const MapTileKey& tile, TileHandler handler) = 0;
    virtual void cancelTile(std::uint64_t token) = 0;
    // Hands the device's positions to the handler, on the main loop, until the returned object goes.
    virtual std::shared_ptr<void> watchPosition(PositionHandler handler) = 0;
};

} // namespace ui
