#pragma once

#include "platform/ui/DisplayLink.h"
#include "platform/ui/MapAnnotation.h"
#include "platform/ui/MapGeometry.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace gfx {
class Image;
}

namespace ui {

class GestureRecognizer;
class MapBacking;
class MapView;
class PanGestureRecognizer;
class TapGestureRecognizer;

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

class MapViewDelegate {
public:
    virtual ~MapViewDelegate() = default;
    // The view for an annotation; none gives the map's own (the user's dot, or a drawn pin).
    virtual std::shared_ptr<MapAnnotationView> viewForAnnotation(MapView&,
                                                                 const std::shared_ptr<MapAnnotation>&) {
        return nullptr;
    }
    virtual void didSelectAnnotationView(MapView&, const std::shared_ptr<MapAnnotationView>&) {}
    virtual void didDeselectAnnotationView(MapView&, const std::shared_ptr<MapAnnotationView>&) {}
    virtual void regionDidChange(MapView&, bool /*animated*/) {}
    // Every tile in view has arrived.
    virtual void didFinishLoadingMap(MapView&) {}
    virtual void didUpdateUserLocation(MapView&, const UserLocationAnnotation&) {}
};

// A map of the Web Mercator plane drawn from tiles, with annotation views over it. A finger pans it; the
// window's wheel and pinch zoom it (zoomBy). The visible region follows from a centre and a zoom level: at
// zoom z the world is 256 * 2^z points wide. Annotation views exist only for annotations in or near view;
// the views of annotations that leave it are kept for reuse by their identifier. A coordinate that is not
// finite or lies outside ±90/±180 moves nothing and places no annotation. The tiles are kept between frames
// as the view shows them (MapBacking), on whole pixels: a pan moves them and draws only what it brings in.
class MapView : public View {
public:
    static constexpr double tileSize = 256;
    static constexpr double minimumZoom = 2;
    static constexpr double maximumZoom = 19;
    static constexpr double animationDuration = 0.3;
    // Annotations this far outside the bounds keep their views.
    static constexpr double annotationMargin = 64;
    // Loaded tiles this far outside the bounds are kept, for a pan that brings them back; the others go.
    static constexpr double keptTileMargin = 160;
    static constexpr Color landColour{0.95, 0.93, 0.90, 1};

    static void setEnvironment(std::shared_ptr<MapEnvironment> environment);
    static std::shared_ptr<MapEnvironment> environment();

    MapView();
    explicit MapView(Rect frame);
    ~MapView() override;

    std::string className() const override { return "MapView"; }

    std::shared_ptr<MapViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<MapViewDelegate>& delegate) { m_delegate = delegate; }

    // The region in view.
    CoordinateRegion region() const;
    // Shows at least the region, centred on its centre (as regionThatFits gives it).
    void setRegion(const CoordinateRegion& region, bool animated);
    // The region the map would show for the one asked: the same centre, the spans widened to the view's
    // proportions and the zoom kept within its limits.
    CoordinateRegion regionThatFits(const CoordinateRegion& region) const;
    Coordinate centerCoordinate() const { return coordinateForMapPoint(m_center); }
    void setCenterCoordinate(Coordinate coordinate, bool animated);
    double zoomLevel() const { return m_zoom; }
    // Zooms by the factor (2: twice as near), keeping the place under the point where it is.
    void zoomBy(double factor, Point anchor);

    Point convertCoordinate(Coordinate coordinate) const;
    Coordinate convertPoint(Point point) const;

    bool showsUserLocation() const { return m_showsUserLocation; }
    void setShowsUserLocation(bool shows);
    const std::shared_ptr<UserLocationAnnotation>& userLocation() const { return m_userLocation; }

    void addAnnotation(std::shared_ptr<MapAnnotation> annotation);
    void addAnnotations(const std::vector<std::shared_ptr<MapAnnotation>>& annotations);
    void removeAnnotation(const std::shared_ptr<MapAnnotation>& annotation);
    void removeAnnotations(const std::vector<std::shared_ptr<MapAnnotation>>& annotations);
    // The annotations added, then the user's location once it is known and shown.
    std::vector<std::shared_ptr<MapAnnotation>> annotations() const;
    // The view of an annotation in view, if any.
    std::shared_ptr<MapAnnotationView>
    viewForAnnotation(const std::shared_ptr<MapAnnotation>& annotation) const;
    // A kept view of the identifier, prepared for reuse, or none.
    std::shared_ptr<MapAnnotationView> dequeueReusableAnnotationView(const std::string& identifier);
    void selectAnnotation(const std::shared_ptr<MapAnnotation>& annotation, bool animated);
    void deselectAnnotation(const std::shared_ptr<MapAnnotation>& annotation, bool animated);
    const std::shared_ptr<MapAnnotation>& selectedAnnotation() const { return m_selected; }

    // The tiles that cover the view, at the zoom level they are fetched at.
    std::vector<MapTileKey> visibleTiles() const;
    bool isLoaded(const MapTileKey& tile) const;

    void layoutSubviews() override;
    void draw(gfx::Canvas& canvas, Rect dirty) override;

protected:
    void didMoveToWindow() override;

private:
    struct Tile {
        std::shared_ptr<const gfx::Image> image;
        std::uint64_t token{0};
        bool loading{false};
    };

    double worldSize() const;
    double zoomToFit(const CoordinateRegion& region) const;
    double clampedZoom(double zoom) const;
    MapPoint clampedCenter(MapPoint center, double zoom) const;
    MapPoint mapPointAt(Point point) const;
    void moveTo(MapPoint center, double zoom, bool animated);
    void apply(MapPoint center, double zoom);
    void step(double elapsed);
    void changed();

    int tileZoom() const;
    // The tiles that cover the bounds grown by the margin on every side.
    std::vector<MapTileKey> tilesWithin(double margin) const;
    bool keepsTile(const MapTileKey& key, const Tile& tile, const std::vector<MapTileKey>& visible,
                   const std::vector<MapTileKey>& near) const;
    void updateTiles();
    void tileArrived(const MapTileKey& key, std::shared_ptr<const gfx::Image> image);
    // A tile in view, and its column and row on screen.
    struct ShownTile {
        MapTileKey key;
        Point cell;
    };
    double tileSizeOnScreen() const;
    // The world's top left, in the view's points.
    Point worldOrigin() const;
    std::vector<ShownTile> shownTiles() const;
    Rect tilePixels(Point cell, double scale) const;
    void drawTiles(gfx::Canvas& canvas, const std::function<Rect(Point cell)>& boxOf) const;
    void drawThroughBacking(gfx::Canvas& canvas);

    void updateAnnotationViews();
    std::shared_ptr<MapAnnotationView> makeView(const std::shared_ptr<MapAnnotation>& annotation);
    void placeView(MapAnnotationView& view) const;
    void keepForReuse(const std::shared_ptr<MapAnnotationView>& view);
    void userMoved(Coordinate coordinate);

    void installGestures();
    void handlePan(std::shared_ptr<GestureRecognizer> recognizer);
    void handleTap(std::shared_ptr<GestureRecognizer> recognizer);

    std::weak_ptr<MapViewDelegate> m_delegate;
    MapPoint m_center{0.5, 0.5};
    double m_zoom{minimumZoom};

    // An animated move: from where, to where, since when.
    MapPoint m_fromCenter;
    MapPoint m_toCenter;
    double m_fromZoom{0};
    double m_toZoom{0};
    double m_animationElapsed{0};
    DisplayLink m_displayLink{[this](double elapsed) { step(elapsed); }};

    std::map<MapTileKey, Tile> m_tiles;
    // The tiles as the last frame showed them, and the zoom it showed them at.
    std::unique_ptr<MapBacking> m_backing;
    double m_backingZoom{0};
    bool m_reportedLoaded{false};

    std::vector<std::shared_ptr<MapAnnotation>> m_annotations;
    std::map<const MapAnnotation*, std::shared_ptr<MapAnnotationView>> m_views;
    std::map<std::string, std::vector<std::shared_ptr<MapAnnotationView>>> m_reusable;
    std::shared_ptr<MapAnnotation> m_selected;

    bool m_showsUserLocation{false};
    std::shared_ptr<UserLocationAnnotation> m_userLocation{std::make_shared<UserLocationAnnotation>()};
    std::shared_ptr<void> m_positionWatch;

    std::shared_ptr<PanGestureRecognizer> m_pan;
    std::shared_ptr<TapGestureRecognizer> m_tap;
    MapPoint m_panStart;
};

} // namespace ui
