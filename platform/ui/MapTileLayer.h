#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/MapEnvironment.h"
#include "platform/ui/MapGeometry.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace gfx {
class Canvas;
class Image;
} // namespace gfx

namespace ui {

class MapBacking;

// Where a map stands: the point of the world at the middle of its bounds, and its zoom level.
struct MapViewport {
    MapPoint center;
    double zoom{0};
    Rect bounds;
};

// The tiles under a map: those that cover its view are fetched, those that left it are let go (but while a
// pan can bring them back soon, or while they stand in for a tile in view still loading), and until a tile
// comes its part of its parent is drawn in its place. While the map only moves, the tiles are kept between
// frames as the view shows them (MapBacking), on whole pixels: a pan moves them and draws only what it brings
// in.
class MapTileLayer {
public:
    static constexpr double tileSize = 256;
    static constexpr double maximumZoom = 19;
    // Loaded tiles this far outside the bounds are kept, for a pan that brings them back; the others go.
    static constexpr double keptTileMargin = 160;

    // The handler of the tile's load.
    using HandlerFor = std::function<MapEnvironment::TileHandler(const MapTileKey& tile)>;

    MapTileLayer();
    ~MapTileLayer();
    MapTileLayer(const MapTileLayer&) = delete;
    MapTileLayer& operator=(const MapTileLayer&) = delete;

    // The world's width in points at the zoom level.
    static double worldSize(double zoom);
    // The tiles that cover the view, at the zoom level they are fetched at.
    static std::vector<MapTileKey> visibleTiles(const MapViewport& view);
    bool isLoaded(const MapTileKey& tile) const;
    // Whether every tile in view has come or failed.
    bool isComplete(const MapViewport& view) const;

    // Lets go of the tiles no longer wanted and loads those in view that it lacks; true when it started one.
    bool update(const MapViewport& view, MapEnvironment& environment, const HandlerFor& handlerFor);
    // Takes a tile that came; false when it is no longer wanted.
    bool take(const MapTileKey& tile, std::shared_ptr<const gfx::Image> image);
    void cancelLoads(MapEnvironment& environment);

    void draw(gfx::Canvas& canvas, const MapViewport& view);
    // Out of sight: the tiles kept for frames go, drawn again when the map shows.
    void dropBacking();

private:
    struct Tile {
        std::shared_ptr<const gfx::Image> image;
        std::uint64_t token{0};
        bool loading{false};
    };
    // A tile in view, and its column and row on screen.
    struct ShownTile {
        MapTileKey key;
        Point cell;
    };

    static int tileZoom(double zoom);
    // The tiles that cover the bounds grown by the margin on every side.
    static std::vector<MapTileKey> tilesWithin(const MapViewport& view, double margin);
    static double tileSizeOnScreen(const MapViewport& view);
    // The world's top left, in the view's points.
    static Point worldOrigin(const MapViewport& view);
    static std::vector<ShownTile> shownTiles(const MapViewport& view);
    static Rect tilePixels(const MapViewport& view, Point cell, double scale);
    bool keepsTile(const MapTileKey& key, const Tile& tile, const std::vector<MapTileKey>& visible,
                   const std::vector<MapTileKey>& near) const;
    void drawTiles(gfx::Canvas& canvas, const MapViewport& view,
                   const std::function<Rect(Point cell)>& boxOf) const;
    void drawThroughBacking(gfx::Canvas& canvas, const MapViewport& view);

    std::map<MapTileKey, Tile> m_tiles;
    // The tiles as the last frame showed them, and the zoom it showed them at.
    std::unique_ptr<MapBacking> m_backing;
    double m_backingZoom{0};
};

} // namespace ui
