#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace standin {

// Draws the map tiles of the common web map convention (zoom z, column x, row y, 256 pixels a side, PNG)
// for a made-up town that covers the earth: land, rivers and lakes, parks and a grid of streets, in the
// palette of the demo pictures. Neighbouring tiles and zoom levels agree. Thread-safe; tiles are kept once
// drawn.
class TileMaker {
public:
    static constexpr int tileSize = 256;
    static constexpr int maximumZoom = 19;

    // The PNG of the tile, or nothing when the tile is outside the world.
    std::optional<std::string> tile(int zoom, long long x, long long y);

private:
    static std::string draw(int zoom, long long x, long long y);

    std::mutex m_mutex;
    std::map<std::string, std::string> m_cache;
};

} // namespace standin
