#include "platform/ui/MapTileLayer.h"

#include "platform/graphics/Canvas.h"
#include "platform/ui/MapBacking.h"
#include "platform/ui/PainterSupport.h"

#include <algorithm>
#include <cmath>

namespace ui {

MapTileLayer::MapTileLayer() = default;
MapTileLayer::~MapTileLayer() = default;

double MapTileLayer::worldSize(double zoom) {
    return tileSize * std::exp2(zoom);
}

int MapTileLayer::tileZoom(double zoom) {
    // A tile of the next level covers 90 to 180 points: sharp at the screen's double scale.
    return std::clamp(static_cast<int>(std::lround(zoom)) + 1, 0, static_cast<int>(maximumZoom));
}

std::vector<MapTileKey> MapTileLayer::visibleTiles(const MapViewport& view) {
    return tilesWithin(view, 0);
}

std::vector<MapTileKey> MapTileLayer::tilesWithin(const MapViewport& view, double margin) {
    int zoom = tileZoom(view.zoom);
    long long count = 1LL << zoom;
    double world = worldSize(view.zoom);
    double size = world / static_cast<double>(count);
    Size area{view.bounds.width() + 2 * margin, view.bounds.height() + 2 * margin};
    double left = view.center.x * world - area.width / 2;
    double top = view.center.y * world - area.height / 2;
    auto first = [size](double at) { return static_cast<long long>(std::floor(at / size)); };
    std::vector<MapTileKey> tiles;
    for (long long row = std::max(0LL, first(top));
         row <= std::min(count - 1, first(top + area.height - 1e-9)); ++row) {
        for (long long column = first(left); column <= first(left + area.width - 1e-9); ++column)
            tiles.push_back({zoom, ((column % count) + count) % count, row});
    }
    return tiles;
}

// A tile in view stays; one out of view stays once loaded while a pan can bring it back soon, or while it
// stands in for a tile in view still loading.
bool MapTileLayer::keepsTile(const MapTileKey& key, const Tile& tile, const std::vector<MapTileKey>& visible,
                             const std::vector<MapTileKey>& near) const {
    if (std::ranges::find(visible, key) != visible.end())
        return true;
    if (tile.loading)
        return false;
    if (std::ranges::find(near, key) != near.end())
        return true;
    return std::ranges::any_of(visible, [&](const MapTileKey& shown) {
        return shown.zoom == key.zoom + 1 && shown.x / 2 == key.x && shown.y / 2 == key.y && !isLoaded(shown);
    });
}

bool MapTileLayer::isLoaded(const MapTileKey& tile) const {
    auto found = m_tiles.find(tile);
    return found != m_tiles.end() && found->second.image;
}

bool MapTileLayer::isComplete(const MapViewport& view) const {
    return std::ranges::all_of(visibleTiles(view), [this](auto& tile) {
        auto entry = m_tiles.find(tile);
        return entry != m_tiles.end() && !entry->second.loading;
    });
}

bool MapTileLayer::update(const MapViewport& view, MapEnvironment& environment,
                          const HandlerFor& handlerFor) {
    auto visible = visibleTiles(view);
    auto near = tilesWithin(view, keptTileMargin);
    for (auto it = m_tiles.begin(); it != m_tiles.end();) {
        if (keepsTile(it->first, it->second, visible, near)) {
            ++it;
            continue;
        }
        if (it->second.loading)
            environment.cancelTile(it->second.token);
        it = m_tiles.erase(it);
    }
    bool started = false;
    for (auto& key : visible) {
        if (m_tiles.contains(key))
            continue;
        started = true;
        auto& tile = m_tiles[key];
        tile.loading = true;
        tile.token = environment.loadTile(key, handlerFor(key));
        tile.loading = tile.token != 0;
    }
    return started;
}

bool MapTileLayer::take(const MapTileKey& key, std::shared_ptr<const gfx::Image> image) {
    auto found = m_tiles.find(key);
    if (found == m_tiles.end())
        return false;
    found->second.loading = false;
    found->second.image = std::move(image);
    if (m_backing)
        m_backing->invalidate();
    return true;
}

void MapTileLayer::cancelLoads(MapEnvironment& environment) {
    for (auto& [key, tile] : m_tiles) {
        if (tile.loading)
            environment.cancelTile(tile.token);
    }
}

double MapTileLayer::tileSizeOnScreen(const MapViewport& view) {
    return worldSize(view.zoom) / std::exp2(tileZoom(view.zoom));
}

Point MapTileLayer::worldOrigin(const MapViewport& view) {
    double world = worldSize(view.zoom);
    return {view.bounds.midX() - view.center.x * world, view.bounds.midY() - view.center.y * world};
}

std::vector<MapTileLayer::ShownTile> MapTileLayer::shownTiles(const MapViewport& view) {
    auto count = static_cast<double>(1LL << tileZoom(view.zoom));
    double size = tileSizeOnScreen(view);
    double left = -worldOrigin(view).x + view.bounds.x();
    std::vector<ShownTile> shown;
    for (auto& key : visibleTiles(view)) {
        // The column on screen nearest to the view's middle, across the date line.
        auto column = static_cast<double>(key.x);
        while (column * size + size <= left)
            column += count;
        while (column * size > left + view.bounds.width())
            column -= count;
        shown.push_back({key, {column, static_cast<double>(key.y)}});
    }
    return shown;
}

// The pixels a tile covers at the scale, on a grid fixed to the world at the zoom: neighbours meet without a
// seam and keep their sizes while the map moves.
Rect MapTileLayer::tilePixels(const MapViewport& view, Point cell, double scale) {
    auto edge = [step = tileSizeOnScreen(view) * scale](double index) {
        return static_cast<double>(std::llround(index * step));
    };
    return {edge(cell.x), edge(cell.y), edge(cell.x + 1) - edge(cell.x), edge(cell.y + 1) - edge(cell.y)};
}

void MapTileLayer::draw(gfx::Canvas& canvas, const MapViewport& view) {
    if (onlyMoves(canvas.transform(), canvas.scale()))
        return drawThroughBacking(canvas, view);
    // Under a scale or a turn, straight onto the canvas.
    m_backing.reset();
    double size = tileSizeOnScreen(view);
    Point origin = worldOrigin(view);
    drawTiles(canvas, view, [&](Point cell) {
        return Rect{origin.x + cell.x * size, origin.y + cell.y * size, size, size};
    });
}

void MapTileLayer::dropBacking() {
    m_backing.reset();
}

// The tiles in view, each in the box the function gives for its column and row; until a tile comes, its part
// of its parent, when that is here.
void MapTileLayer::drawTiles(gfx::Canvas& canvas, const MapViewport& view,
                             const std::function<Rect(Point cell)>& boxOf) const {
    for (auto& [key, cell] : shownTiles(view)) {
        Rect box = boxOf(cell);
        if (canvas.isClippedOut(toCanvas(box)))
            continue;
        auto tile = m_tiles.find(key);
        if (tile != m_tiles.end() && tile->second.image) {
            canvas.drawImage(tile->second.image, toCanvas(box));
            continue;
        }
        auto parent = m_tiles.find({key.zoom - 1, key.x / 2, key.y / 2});
        if (key.zoom == 0 || parent == m_tiles.end() || !parent->second.image)
            continue;
        canvas.save();
        canvas.clip(toCanvas(box));
        Rect parentBox{box.x() - static_cast<double>(key.x % 2) * box.width(),
                       box.y() - static_cast<double>(key.y % 2) * box.height(), 2 * box.width(),
                       2 * box.height()};
        canvas.drawImage(parent->second.image, toCanvas(parentBox));
        canvas.restore();
    }
}

// The tiles from the backing, moved with the map to the nearest pixel: a frame draws only what the backing
// does not hold yet (the strips a pan brings in; everything after a zoom or a tile's arrival).
void MapTileLayer::drawThroughBacking(gfx::Canvas& canvas, const MapViewport& view) {
    double scale = canvas.scale();
    Rect area = view.bounds;
    if (!m_backing || m_backing->scale() != scale || m_backing->size() != area.size)
        m_backing = std::make_unique<MapBacking>(area.size, scale);
    if (m_backingZoom != view.zoom) {
        m_backing->invalidate();
        m_backingZoom = view.zoom;
    }
    Point origin = worldOrigin(view);
    auto& bitmap = m_backing->bitmap();
    auto stale = m_backing->moveTo(std::llround((area.x() - origin.x) * scale),
                                   std::llround((area.y() - origin.y) * scale));
    auto left = static_cast<double>(m_backing->left());
    auto top = static_cast<double>(m_backing->top());
    for (auto& pixels : stale) {
        gfx::Rect part{pixels.x / scale, pixels.y / scale, pixels.width / scale, pixels.height / scale};
        bitmap.save();
        bitmap.clip(part);
        bitmap.clear(part);
        drawTiles(bitmap, view, [&](Point cell) {
            Rect box = tilePixels(view, cell, scale);
            return Rect{(box.x() - left) / scale, (box.y() - top) / scale, box.width() / scale,
                        box.height() / scale};
        });
        bitmap.restore();
    }
    auto placement = canvas.transform();
    canvas.drawPixels(bitmap, static_cast<int>(std::llround(placement.x0 + area.x() * scale)),
                      static_cast<int>(std::llround(placement.y0 + area.y() * scale)));
}

} // namespace ui
