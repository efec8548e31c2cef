/*
 * Keeps the map's state as a centre in the Web Mercator plane and a zoom level, and routes every
 * change of them through apply, which redraws, refreshes the tiles and places the annotation
 * views. moveTo either applies a target at once or starts the display link, whose step eases
 * toward it over animationDuration. Tiles come from a MapEnvironment shared by all map views; each
 * load's handler holds only a weak pointer back to the map and ends in tileArrived. Annotation
 * views exist only for annotations in or near view and go to a pool keyed by reuse identifier when
 * they leave. Gestures are installed once the view first reaches a window.
 */
#include "platform/ui/MapView.h"

#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// Reuse identifier of the map's own pins; makeView both dequeues and creates pins under it, so
// pins released by keepForReuse come back from the same pool.
constexpr const char* pinIdentifier = "MapView.pin";

// One environment shared by every MapView, set through setEnvironment; while it is empty,
// updateTiles loads nothing and setShowsUserLocation starts no position watch.
std::shared_ptr<MapEnvironment>& sharedEnvironment() {
    static std::shared_ptr<MapEnvironment> environment;
    return environment;
}

// The difference b - a across the date line the short way round, in map units.
double wrappedDelta(double a, double b) {
    double delta = b - a;
    // Rounds the difference to the nearest whole world, giving a result in [-0.5, 0.5): a = 0.9, b
    // = 0.1 gives -0.8 - floor(-0.3) = 0.2, a step east across the date line.
    return delta - std::floor(delta + 0.5);
}

double easeInOut(double t) {
    // Smoothstep: 0 at 0 and 1 at 1 with zero slope at both ends; t = 0.25 gives 0.15625 and t =
    // 0.5 gives 0.5.
    return t * t * (3 - 2 * t);
}

// Zero or negative spans pass here; zoomToFit falls back to maximumZoom when neither span is
// positive.
bool isUsable(const CoordinateRegion& region) {
    return region.center.isValid() && std::isfinite(region.span.latitudeDelta) &&
           std::isfinite(region.span.longitudeDelta);
}

} // namespace

void MapView::setEnvironment(std::shared_ptr<MapEnvironment> environment) {
    sharedEnvironment() = std::move(environment);
}

std::shared_ptr<MapEnvironment> MapView::environment() {
    return sharedEnvironment();
}

MapView::MapView() {
    setClipsToBounds(true);
    setBackgroundColor(landColour);
}

MapView::MapView(Rect frame) : View(frame) {
    setClipsToBounds(true);
    setBackgroundColor(landColour);
}

MapView::~MapView() {
    // Loads still in flight are cancelled; with no environment set, nothing is cancelled.
    if (auto environment = MapView::environment())
        m_tileLayer.cancelLoads(*environment);
}

// Region and zoom.

double MapView::worldSize() const {
    return MapTileLayer::worldSize(m_zoom);
}

double MapView::clampedZoom(double zoom) const {
    double height = bounds().height();
    // The least zoom makes the world at least as tall as the view, so no empty band shows above or
    // below it: a 1024-point height gives log2(4) = 2, a 2048-point height gives 3.
    double least = height > tileSize ? std::max(minimumZoom, std::log2(height / tileSize)) : minimumZoom;
    return std::clamp(zoom, least, maximumZoom);
}

MapPoint MapView::clampedCenter(MapPoint center, double zoom) const {
    // Half the view's height in map units; y is kept where the top and bottom edges stay within
    // 0..1, or put at 0.5 when the view is taller than the world. x is wrapped into [0, 1): 1.25
    // becomes 0.25 and -0.25 becomes 0.75.
    double half = bounds().height() / 2 / (tileSize * std::exp2(zoom));
    double y = half < 0.5 ? std::clamp(center.y, half, 1 - half) : 0.5;
    return {center.x - std::floor(center.x), y};
}

double MapView::zoomToFit(const CoordinateRegion& region) const {
    Size size = bounds().size;
    // With empty bounds there is nothing to fit, so the current zoom stands.
    if (size.width <= 0 || size.height <= 0)
        return m_zoom;
    double north = mapPointForCoordinate({region.center.latitude + region.span.latitudeDelta / 2, 0}).y;
    double south = mapPointForCoordinate({region.center.latitude - region.span.latitudeDelta / 2, 0}).y;
    // Longitude is linear in x, so the span across is a fraction of 360°; latitude is not, so its
    // extent comes from the projected north and south edges. The smaller world that fits both
    // wins: width 512 with 90° across gives world 2048, zoom log2(8) = 3.
    double across = region.span.longitudeDelta / 360;
    double world = std::numeric_limits<double>::infinity();
    if (across > 0)
        world = size.width / across;
    if (south - north > 0)
        world = std::min(world, size.height / (south - north));
    return std::isfinite(world) ? std::log2(world / tileSize) : maximumZoom;
}

CoordinateRegion MapView::region() const {
    double world = worldSize();
    Size size = bounds().size;
    Coordinate north = coordinateForMapPoint({m_center.x, m_center.y - size.height / 2 / world});
    Coordinate south = coordinateForMapPoint({m_center.x, m_center.y + size.height / 2 / world});
    // The latitude span is measured between the projected top and bottom edges; the longitude span
    // is linear: width 512 on a 1024-point world gives 180°.
    return {centerCoordinate(), {north.latitude - south.latitude, size.width / world * 360}};
}

CoordinateRegion MapView::regionThatFits(const CoordinateRegion& region) const {
    // Mirrors what setRegion would show: the fitted zoom clamped, the centre clamped at that zoom,
    // then the view's edges read back as a region.
    if (!isUsable(region))
        return this->region();
    double zoom = clampedZoom(zoomToFit(region));
    MapPoint center = clampedCenter(mapPointForCoordinate(region.center), zoom);
    double world = tileSize * std::exp2(zoom);
    Size size = bounds().size;
    Coordinate north = coordinateForMapPoint({center.x, center.y - size.height / 2 / world});
    Coordinate south = coordinateForMapPoint({center.x, center.y + size.height / 2 / world});
    return {coordinateForMapPoint(center), {north.latitude - south.latitude, size.width / world * 360}};
}

void MapView::setRegion(const CoordinateRegion& region, bool animated) {
    // An unusable region is ignored; moveTo does the clamping.
    if (!isUsable(region))
        return;
    moveTo(mapPointForCoordinate(region.center), zoomToFit(region), animated);
}

void MapView::setCenterCoordinate(Coordinate coordinate, bool animated) {
    if (!coordinate.isValid())
        return;
    moveTo(mapPointForCoordinate(coordinate), m_zoom, animated);
}

void MapView::zoomBy(double factor, Point anchor) {
    if (!(factor > 0) || !std::isfinite(factor))
        return;
    // A running animation stops so it does not overwrite the zoom. A factor that is not positive,
    // or NaN, was rejected above.
    m_displayLink.stop();
    MapPoint under = mapPointAt(anchor);
    double zoom = clampedZoom(m_zoom + std::log2(factor));
    double world = tileSize * std::exp2(zoom);
    Point fromMiddle = anchor - bounds().center();
    // Keeps the map point under the anchor in place: anchor 100 points right of the middle, zoom 2
    // to 3 (world 1024 to 2048), puts the centre at under - 100/2048 instead of under - 100/1024.
    apply(clampedCenter({under.x - fromMiddle.x / world, under.y - fromMiddle.y / world}, zoom), zoom);
    changed();
}

Point MapView::convertCoordinate(Coordinate coordinate) const {
    MapPoint point = mapPointForCoordinate(coordinate);
    double world = worldSize();
    Point middle = bounds().center();
    // x goes through wrappedDelta, so a coordinate is placed at its copy within half a world of
    // the centre; y is not wrapped.
    return {middle.x + wrappedDelta(m_center.x, point.x) * world, middle.y + (point.y - m_center.y) * world};
}

MapPoint MapView::mapPointAt(Point point) const {
    double world = worldSize();
    Point fromMiddle = point - bounds().center();
    // Unwrapped: x may fall outside [0, 1) and y outside 0..1; convertPoint wraps and clamps
    // before converting.
    return {m_center.x + fromMiddle.x / world, m_center.y + fromMiddle.y / world};
}

Coordinate MapView::convertPoint(Point point) const {
    MapPoint at = mapPointAt(point);
    return coordinateForMapPoint({at.x - std::floor(at.x), std::clamp(at.y, 0.0, 1.0)});
}

void MapView::moveTo(MapPoint center, double zoom, bool animated) {
    // Stops any running animation before clamping the target to the view's limits.
    m_displayLink.stop();
    zoom = clampedZoom(zoom);
    center = clampedCenter(center, zoom);
    if (!animated) {
        apply(center, zoom);
        // Only a move without animation reports at once; an animated one reports from step when it
        // ends.
        return changed();
    }
    m_fromCenter = m_center;
    // The target x is unwrapped next to the start so the animation takes the short way: from 0.9
    // toward 0.1 it runs to 1.1.
    m_toCenter = {m_center.x + wrappedDelta(m_center.x, center.x), center.y};
    m_fromZoom = m_zoom;
    m_toZoom = zoom;
    m_animationElapsed = 0;
    m_displayLink.start();
}

void MapView::step(double elapsed) {
    m_animationElapsed += elapsed;
    // Time is capped at 1 so the last frame lands exactly on the target.
    double t = std::min(1.0, m_animationElapsed / animationDuration);
    double eased = easeInOut(t);
    auto between = [eased](double from, double to) { return from + (to - from) * eased; };
    MapPoint center{between(m_fromCenter.x, m_toCenter.x), between(m_fromCenter.y, m_toCenter.y)};
    // The eased centre is wrapped back into [0, 1) before it is applied; the zoom is eased in
    // levels.
    apply({center.x - std::floor(center.x), center.y}, between(m_fromZoom, m_toZoom));
    if (t < 1)
        return;
    m_displayLink.stop();
    // Holds the map alive while the delegate's call runs, in case that call lets go of it; the
    // same guard precedes each delegate call below.
    auto keep = self();
    if (auto delegate = m_delegate.lock())
        delegate->regionDidChange(*this, true);
}

void MapView::apply(MapPoint center, double zoom) {
    m_center = center;
    m_zoom = zoom;
    // State first: updateTiles and updateAnnotationViews read the new centre and zoom. No delegate
    // is told here; callers report through changed or step.
    setNeedsDisplay();
    updateTiles();
    updateAnnotationViews();
}

void MapView::changed() {
    auto keep = self();
    if (auto delegate = m_delegate.lock())
        delegate->regionDidChange(*this, false);
}

void MapView::layoutSubviews() {
    // Bounds may have changed, so the zoom and centre are clamped again for the new size; the
    // delegate is not told.
    apply(clampedCenter(m_center, clampedZoom(m_zoom)), clampedZoom(m_zoom));
}

// Tiles.

void MapView::updateTiles() {
    auto environment = MapView::environment();
    // Nothing loads without an environment or with empty bounds.
    if (!environment || bounds().isEmpty())
        return;
    std::weak_ptr<View> weak = self();
    // Each load gets its own callback carrying its key and a weak pointer, so a tile arriving
    // after the map is gone is dropped.
    auto handlerFor = [weak](const MapTileKey& key) {
        return [weak, key](std::shared_ptr<const gfx::Image> image) {
            if (auto map = std::static_pointer_cast<MapView>(weak.lock()))
                map->tileArrived(key, std::move(image));
        };
    };
    if (m_tileLayer.update(viewport(), *environment, handlerFor))
        m_reportedLoaded = false;
}

void MapView::tileArrived(const MapTileKey& key, std::shared_ptr<const gfx::Image> image) {
    // A tile no longer wanted is ignored and does not trigger a redraw.
    if (!m_tileLayer.take(key, std::move(image)))
        return;
    setNeedsDisplay();
    if (!m_tileLayer.isComplete(viewport()) || m_reportedLoaded)
        return;
    // The delegate hears once per round, when every tile in view has arrived or failed.
    m_reportedLoaded = true;
    auto keep = self();
    if (auto delegate = m_delegate.lock())
        delegate->didFinishLoadingMap(*this);
}

void MapView::draw(gfx::Canvas& canvas, Rect) {
    m_tileLayer.draw(canvas, viewport());
}

// Annotations.

void MapView::addAnnotation(std::shared_ptr<MapAnnotation> annotation) {
    // A null annotation, or one already added (same pointer), is ignored.
    if (!annotation || std::ranges::find(m_annotations, annotation) != m_annotations.end())
        return;
    m_annotations.push_back(std::move(annotation));
    updateAnnotationViews();
}

void MapView::addAnnotations(const std::vector<std::shared_ptr<MapAnnotation>>& annotations) {
    for (auto& annotation : annotations)
        addAnnotation(annotation);
}

void MapView::removeAnnotation(const std::shared_ptr<MapAnnotation>& annotation) {
    auto found = std::ranges::find(m_annotations, annotation);
    if (found == m_annotations.end())
        return;
    m_annotations.erase(found);
    // Removing the selection clears it without telling the delegate.
    if (m_selected == annotation)
        m_selected.reset();
    auto view = m_views.find(annotation.get());
    if (view != m_views.end()) {
        keepForReuse(view->second);
        m_views.erase(view);
    }
}

void MapView::removeAnnotations(const std::vector<std::shared_ptr<MapAnnotation>>& annotations) {
    for (auto& annotation : annotations)
        removeAnnotation(annotation);
}

std::vector<std::shared_ptr<MapAnnotation>> MapView::annotations() const {
    // A copy, so callers may change the map's annotations while walking it.
    auto all = m_annotations;
    if (m_showsUserLocation && m_userLocation->location())
        all.push_back(m_userLocation);
    return all;
}

std::shared_ptr<MapAnnotationView>
MapView::viewForAnnotation(const std::shared_ptr<MapAnnotation>& annotation) const {
    auto found = m_views.find(annotation.get());
    return found == m_views.end() ? nullptr : found->second;
}

std::shared_ptr<MapAnnotationView> MapView::dequeueReusableAnnotationView(const std::string& identifier) {
    auto found = m_reusable.find(identifier);
    if (found == m_reusable.end() || found->second.empty())
        return nullptr;
    auto view = found->second.back();
    found->second.pop_back();
    view->prepareForReuse();
    return view;
}

void MapView::keepForReuse(const std::shared_ptr<MapAnnotationView>& view) {
    view->removeFromSuperview();
    view->setSelected(false);
    // A view without an identifier is only removed from the map and dropped.
    if (!view->reuseIdentifier().empty())
        m_reusable[view->reuseIdentifier()].push_back(view);
}

std::shared_ptr<MapAnnotationView> MapView::makeView(const std::shared_ptr<MapAnnotation>& annotation) {
    // Order: the delegate's view, the user's dot for the user's location, a reused pin, a new pin.
    std::shared_ptr<MapAnnotationView> view;
    if (auto delegate = m_delegate.lock())
        view = delegate->viewForAnnotation(*this, annotation);
    if (!view && annotation == m_userLocation)
        view = std::make_shared<UserLocationView>(m_userLocation);
    if (!view) {
        view = dequeueReusableAnnotationView(pinIdentifier);
        if (!view)
            view = std::make_shared<MapAnnotationView>(annotation, pinIdentifier);
    }
    view->setAnnotation(annotation);
    view->setSelected(annotation == m_selected);
    return view;
}

void MapView::placeView(MapAnnotationView& view) const {
    view.setCenter(convertCoordinate(view.annotation()->coordinate()) + view.centerOffset());
}

void MapView::updateAnnotationViews() {
    // Bounds grown by annotationMargin on each side, so views exist a little before they scroll
    // in.
    Rect near = bounds().insetBy(-annotationMargin, -annotationMargin);
    for (auto& annotation : annotations()) {
        bool placed = annotation->coordinate().isValid();
        bool inView = placed && near.contains(convertCoordinate(annotation->coordinate()));
        auto found = m_views.find(annotation.get());
        if (found == m_views.end()) {
            if (!inView)
                continue;
            auto view = makeView(annotation);
            // The user's dot stays over the pins.
            auto user = m_views.find(m_userLocation.get());
            if (user != m_views.end())
                insertSubviewBelow(view, user->second);
            else
                addSubview(view);
            found = m_views.emplace(annotation.get(), view).first;
        } else if (!inView && (annotation != m_selected || !placed)) {
            keepForReuse(found->second);
            m_views.erase(found);
            continue;
        }
        placeView(*found->second);
    }
}

void MapView::setShowsUserLocation(bool shows) {
    if (shows == m_showsUserLocation)
        return;
    m_showsUserLocation = shows;
    if (!shows) {
        // Dropping the watch ends position updates; the dot's view is removed outright, not
        // pooled.
        m_positionWatch.reset();
        m_userLocation->setLocation(std::nullopt);
        if (auto view = m_views.find(m_userLocation.get()); view != m_views.end()) {
            view->second->removeFromSuperview();
            m_views.erase(view);
        }
        return;
    }
    // Showing starts a watch only when an environment is set; the dot appears with the first
    // position, in userMoved.
    if (auto environment = MapView::environment()) {
        std::weak_ptr<View> weak = self();
        m_positionWatch = environment->watchPosition([weak](Coordinate coordinate) {
            if (auto map = std::static_pointer_cast<MapView>(weak.lock()))
                map->userMoved(coordinate);
        });
    }
}

void MapView::userMoved(Coordinate coordinate) {
    // A late position after showing was turned off, or an invalid one, is dropped.
    if (!m_showsUserLocation || !coordinate.isValid())
        return;
    m_userLocation->setLocation(coordinate);
    updateAnnotationViews();
    auto keep = self();
    if (auto delegate = m_delegate.lock())
        delegate->didUpdateUserLocation(*this, *m_userLocation);
}

// Selection.

void MapView::selectAnnotation(const std::shared_ptr<MapAnnotation>& annotation, bool) {
    // Selecting the current selection again does nothing; any other is deselected first, with its
    // delegate call.
    if (!annotation || annotation == m_selected)
        return;
    if (m_selected)
        deselectAnnotation(m_selected, false);
    m_selected = annotation;
    auto view = viewForAnnotation(annotation);
    // The selection is recorded even without a view; makeView marks the view selected when one is
    // made, but the delegate is not told.
    if (!view)
        return;
    view->setSelected(true);
    auto keep = self();
    if (auto delegate = m_delegate.lock())
        delegate->didSelectAnnotationView(*this, view);
}

void MapView::deselectAnnotation(const std::shared_ptr<MapAnnotation>& annotation, bool) {
    if (!annotation || annotation != m_selected)
        return;
    // The argument may be the selection itself.
    auto deselected = std::move(m_selected);
    m_selected.reset();
    // From here the argument may be empty, since it can refer to m_selected itself; only
    // deselected is used.
    auto view = viewForAnnotation(deselected);
    if (!view)
        return;
    view->setSelected(false);
    auto keep = self();
    if (auto delegate = m_delegate.lock())
        delegate->didDeselectAnnotationView(*this, view);
}

// Gestures.

void MapView::didMoveToWindow() {
    View::didMoveToWindow();
    // Every arrival in a window calls installGestures, which adds them only the first time.
    if (window())
        installGestures();
    else
        // Out of sight (its screen covered or gone): the tiles kept for frames go, drawn again when it shows.
        m_tileLayer.dropBacking();
}

void MapView::installGestures() {
    // The recognisers are made once; later calls leave them as they are.
    if (m_pan)
        return;
    m_pan = std::make_shared<PanGestureRecognizer>();
    m_pan->addTarget(self(), GestureRecognizer::Action::of<&MapView::handlePan>("handlePan:"));
    addGestureRecognizer(m_pan);
    m_tap = std::make_shared<TapGestureRecognizer>();
    m_tap->addTarget(self(), GestureRecognizer::Action::of<&MapView::handleTap>("handleTap:"));
    addGestureRecognizer(m_tap);
}

void MapView::handlePan(std::shared_ptr<GestureRecognizer> recognizer) {
    auto keep = self();
    switch (recognizer->state()) {
    case GestureState::Began:
        m_displayLink.stop();
        // Translation is measured from the pan's start and applied to this centre, so frames do
        // not accumulate error; a pan stops any animation.
        m_panStart = m_center;
        break;
    case GestureState::Changed: {
        Point moved = m_pan->translationIn(this);
        double world = worldSize();
        apply(clampedCenter({m_panStart.x - moved.x / world, m_panStart.y - moved.y / world}, m_zoom),
              m_zoom);
        break;
    }
    case GestureState::Ended:
    case GestureState::Cancelled:
        // The delegate hears once when the pan ends or is cancelled, not on each move.
        changed();
        break;
    default:
        break;
    }
}

// A tap on a mark selects its annotation; a tap elsewhere lets the selection go.
void MapView::handleTap(std::shared_ptr<GestureRecognizer> recognizer) {
    if (recognizer->state() != GestureState::Recognized)
        return;
    auto keep = self();
    Point location = recognizer->locationIn(this);
    auto& children = subviews();
    // Subviews are walked from the last, the front-most, so the mark drawn on top wins; hidden
    // views and views without an annotation are skipped.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto view = std::dynamic_pointer_cast<MapAnnotationView>(*it);
        if (view && !view->isHidden() && view->annotation() && view->frame().contains(location))
            return selectAnnotation(view->annotation(), true);
    }
    // Does nothing when nothing is selected.
    deselectAnnotation(m_selected, true);
}

} // namespace ui
