#pragma once

#include "platform/ui/DisplayLink.h"
#include "platform/ui/MapAnnotation.h"
#include "platform/ui/MapEnvironment.h"
#include "platform/ui/MapGeometry.h"
#include "platform/ui/MapTileLayer.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class GestureRecognizer;
class MapView;
class PanGestureRecognizer;
class TapGestureRecognizer;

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
// finite or lies outside ±90/±180 moves nothing and places no annotation. Its tiles are a MapTileLayer's.
class MapView : public View {
public:
    static constexpr double tileSize = MapTileLayer::tileSize;
    static constexpr double minimumZoom = 2;
    static constexpr double maximumZoom = MapTileLayer::maximumZoom;
    static constexpr double animationDuration = 0.3;
    // Annotations this far outside the bounds keep their views.
    static constexpr double annotationMargin = 64;
    static constexpr double keptTileMargin = MapTileLayer::keptTileMargin;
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
    std::vector<MapTileKey> visibleTiles() const { return MapTileLayer::visibleTiles(viewport()); }
    bool isLoaded(const MapTileKey& tile) const { return m_tileLayer.isLoaded(tile); }

    void layoutSubviews() override;
    void draw(gfx::Canvas& canvas, Rect dirty) override;

protected:
    void didMoveToWindow() override;

private:
    double worldSize() const;
    double zoomToFit(const CoordinateRegion& region) const;
    double clampedZoom(double zoom) const;
    MapPoint clampedCenter(MapPoint center, double zoom) const;
    MapPoint mapPointAt(Point point) const;
    void moveTo(MapPoint center, double zoom, bool animated);
    void apply(MapPoint center, double zoom);
    void step(double elapsed);
    void changed();

    MapViewport viewport() const { return {m_center, m_zoom, bounds()}; }
    void updateTiles();
    void tileArrived(const MapTileKey& key, std::shared_ptr<const gfx::Image> image);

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

    MapTileLayer m_tileLayer;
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
