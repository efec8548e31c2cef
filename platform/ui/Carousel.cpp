/*
 * Keeps a scroll offset counted in items and loads views for the keys within a window around it
 * from the data source, reusing views that have left. Each view is centred in the carousel and
 * given a transform for the carousel type and an alpha from the fade options. Every offset change
 * goes through applyScrollOffset, which loads, places and reports to the delegate. A pan drags the
 * offset with a rubber band past the ends. On release, the display link either decelerates it or
 * runs an eased scroll to the nearest item. Options are read from the delegate at each use, while
 * wrap, visible count and item width are fixed at reload.
 */
#include "platform/ui/Carousel.h"

#include "platform/ui/Animation.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <set>

namespace ui {

namespace {

// Slots around a rotary or cylinder when the delegate gives no Count; it also caps the loading
// window of those types.
constexpr double defaultSlotCount = 10;
// Below this speed (items per second) a release or a deceleration settles on the nearest item.
constexpr double stopSpeed = 0.5;
constexpr double infinity = std::numeric_limits<double>::infinity();

} // namespace

Carousel::~Carousel() = default;

// Without a delegate the default is used; the const_cast is only there because the delegate takes
// a non-const carousel.
double Carousel::option(CarouselOption option, double defaultValue) const {
    auto delegate = m_delegate.lock();
    return delegate ? delegate->valueForOption(const_cast<Carousel&>(*this), option, defaultValue)
                    : defaultValue;
}

// Only re-places the loaded views; the loading window, which depends on the type, changes at the
// next load.
void Carousel::setType(CarouselType type) {
    m_type = type;
    placeItems();
}

// The pan exists only after the carousel reaches a window, and installGestures applies this flag
// then.
void Carousel::setScrollEnabled(bool enabled) {
    m_scrollEnabled = enabled;
    if (m_pan)
        m_pan->setEnabled(enabled);
}

double Carousel::minimumOffset() const {
    return m_wraps ? -infinity : 0;
}

double Carousel::maximumOffset() const {
    // With no items, max(0, -1) keeps the range at the single offset 0.
    return m_wraps ? infinity : std::max(0, m_numberOfItems - 1);
}

double Carousel::clampedOffset(double offset) const {
    return std::clamp(offset, minimumOffset(), maximumOffset());
}

// C++ % keeps the dividend's sign, so negatives are shifted up: -1 with 5 items gives -1, then 4.
int Carousel::wrappedIndex(int index) const {
    if (m_numberOfItems <= 0)
        return -1;
    int wrapped = index % m_numberOfItems;
    return wrapped < 0 ? wrapped + m_numberOfItems : wrapped;
}

int Carousel::currentItemIndex() const {
    if (m_numberOfItems <= 0)
        return -1;
    // lround rounds halves away from zero, so offset 2.5 is item 3.
    int index = static_cast<int>(std::lround(m_scrollOffset));
    return m_wraps ? wrappedIndex(index) : std::clamp(index, 0, m_numberOfItems - 1);
}

bool Carousel::isPlaceholderKey(int key) const {
    return !m_wraps && (key < 0 || key >= m_numberOfItems);
}

// With wrap, the result is the shortest way round. With 5 items, key 0 at offset 4.2 gives -4.2,
// round(-0.84) = -1, and so 0.8.
double Carousel::offsetFromCentre(int key) const {
    double offset = key - m_scrollOffset;
    if (m_wraps && m_numberOfItems > 0)
        offset -= m_numberOfItems * std::round(offset / m_numberOfItems);
    return offset;
}

void Carousel::reloadData() {
    // Holds a strong reference across the data-source and delegate calls below.
    auto keep = self();
    m_everLoaded = true;
    for (auto& [key, view] : m_loaded)
        view->removeFromSuperview();
    m_loaded.clear();
    // The pools are emptied too, so no view from the old data is handed back for reuse.
    m_reusableItems.clear();
    m_reusablePlaceholders.clear();

    auto source = dataSource();
    m_numberOfItems = source ? std::max(0, source->numberOfItems(*this)) : 0;
    // Wrap, placeholder count and visible count are fixed here until the next reload; negative
    // counts become 0, and the visible count is at least 1.
    m_wraps = option(CarouselOption::Wrap, m_wrapEnabled) != 0;
    m_numberOfPlaceholders = source && !m_wraps ? std::max(0, source->numberOfPlaceholders(*this)) : 0;
    m_resolvedVisibleItems =
        std::max(1, static_cast<int>(option(CarouselOption::VisibleItems, m_visibleItems)));
    if (!m_wraps)
        m_scrollOffset = clampedOffset(m_scrollOffset);
    // Items are loaded before the width is resolved, because the width may come from a loaded
    // item's frame; placing comes after, because transforms use the width.
    loadVisibleItems();
    m_resolvedItemWidth = resolveItemWidth();
    placeItems();
    report();
}

// Priority: a positive delegate width, then a positive item-width property, then the first loaded
// real item's frame width in key order, then the carousel's own width.
double Carousel::resolveItemWidth() const {
    auto delegate = m_delegate.lock();
    double width = delegate ? delegate->itemWidth(const_cast<Carousel&>(*this)) : 0;
    if (width > 0)
        return width;
    if (m_itemWidth > 0)
        return m_itemWidth;
    for (auto& [key, view] : m_loaded) {
        if (!isPlaceholderKey(key) && view->frame().width() > 0)
            return view->frame().width();
    }
    return bounds().width();
}

void Carousel::reloadItemAtIndex(int index, bool animated) {
    auto source = dataSource();
    auto found = m_loaded.find(index);
    // Only a valid index whose view is currently loaded is reloaded; anything else is ignored.
    if (!source || index < 0 || index >= m_numberOfItems || found == m_loaded.end())
        return;
    auto keep = self();
    auto former = found->second;
    auto view = source->viewForItem(*this, index, former);
    // The data source may hand back the same view it was given, which then stays in place.
    if (view != former) {
        former->removeFromSuperview();
        if (view)
            addSubview(view);
    }
    if (!view) {
        m_loaded.erase(index);
        return;
    }
    m_loaded[index] = view;
    placeItems();
    if (!animated)
        return;
    // placeItems has just set the fade alpha, so the fade-in returns to that value.
    // performWithoutAnimation makes the drop to 0 take effect at once.
    double alpha = view->alpha();
    View::performWithoutAnimation([&] { view->setAlpha(0); });
    View::animate(0.1, [&] { view->setAlpha(alpha); });
}

void Carousel::setScrollOffset(double items) {
    // Stops any deceleration or scroll first. When not wrapping, the offset is clamped, so
    // overscroll is only possible by dragging.
    stopMotion();
    applyScrollOffset(m_wraps ? items : clampedOffset(items));
}

void Carousel::scrollToItemAtIndex(int index, bool animated) {
    if (m_numberOfItems <= 0)
        return;
    double target = 0;
    if (m_wraps)
        target = m_scrollOffset + offsetFromCentre(wrappedIndex(index));
    else
        target = std::clamp(index, 0, m_numberOfItems - 1);
    if (animated) {
        startScrolling(target, m_scrollDuration);
        return;
    }
    stopMotion();
    // A jump during a drag moves where the drag continues from.
    if (m_dragging)
        m_dragStartOffset = target + m_dragTranslation;
    applyScrollOffset(target);
}

void Carousel::applyScrollOffset(double offset) {
    // An unchanged offset skips loading, placing and both reports.
    if (offset == m_scrollOffset)
        return;
    m_scrollOffset = offset;
    loadVisibleItems();
    placeItems();
    report();
}

// carouselDidScroll fires on every offset change. currentItemIndexDidChange fires only when the
// rounded index differs from the last one told; starting from -1, the first report with items
// always tells it.
void Carousel::report() {
    auto keep = self();
    auto delegate = m_delegate.lock();
    if (delegate)
        delegate->carouselDidScroll(*this);
    // The report may have scrolled again; that nested report told of its own index.
    int index = currentItemIndex();
    if (index == m_reportedIndex)
        return;
    m_reportedIndex = index;
    if (delegate)
        delegate->currentItemIndexDidChange(*this);
}

void Carousel::loadVisibleItems() {
    auto source = dataSource();
    // The window is half the visible count, capped for non-linear types at half the slot count.
    // Example: 3 visible at offset 2.3 gives half 1.5 and tries positions 0 to 3; their distances
    // are 2.3, 1.3, 0.3 and 0.7, so 1, 2 and 3 load.
    double half = m_resolvedVisibleItems / 2.0;
    if (m_type != CarouselType::Linear)
        half = std::min(half, option(CarouselOption::Count, defaultSlotCount) / 2);
    // The odd placeholder goes first: 3 placeholders sit at -2 and -1 and at position count.
    int before = (m_numberOfPlaceholders + 1) / 2;
    int after = m_numberOfPlaceholders / 2;
    std::set<int> wanted;
    for (int position = static_cast<int>(std::floor(m_scrollOffset - half));
         position <= static_cast<int>(std::ceil(m_scrollOffset + half)); ++position) {
        if (std::abs(position - m_scrollOffset) > half)
            continue;
        // With wrap, wrapped keys that repeat because the window is wider than the count collapse
        // into one.
        if (m_wraps && m_numberOfItems > 0)
            wanted.insert(wrappedIndex(position));
        else if (!m_wraps && position >= -before && position < m_numberOfItems + after)
            wanted.insert(position);
    }
    // Unloading comes before loading, so views freed in this pass can be reused in the same pass;
    // placeholders and items have separate pools.
    for (auto it = m_loaded.begin(); it != m_loaded.end();) {
        if (wanted.contains(it->first)) {
            ++it;
            continue;
        }
        it->second->removeFromSuperview();
        (isPlaceholderKey(it->first) ? m_reusablePlaceholders : m_reusableItems).push_back(it->second);
        it = m_loaded.erase(it);
    }
    if (!source)
        return;
    for (int key : wanted) {
        if (m_loaded.contains(key))
            continue;
        auto& pool = isPlaceholderKey(key) ? m_reusablePlaceholders : m_reusableItems;
        std::shared_ptr<View> reusing;
        if (!pool.empty()) {
            reusing = std::move(pool.back());
            pool.pop_back();
        }
        // A null view is not stored, so that key is asked for again at the next load.
        if (auto view = loadView(key, std::move(reusing))) {
            addSubview(view);
            m_loaded[key] = std::move(view);
        }
    }
}

std::shared_ptr<View> Carousel::loadView(int key, std::shared_ptr<View> reusing) {
    auto source = dataSource();
    if (!isPlaceholderKey(key))
        return source->viewForItem(*this, key, std::move(reusing));
    int before = (m_numberOfPlaceholders + 1) / 2;
    // Maps a key to a placeholder index: with 2 before, key -2 is 0 and key count is 2.
    int placeholder = key < 0 ? key + before : before + key - m_numberOfItems;
    return source->placeholderView(*this, placeholder, std::move(reusing));
}

Transform3D Carousel::transformForItemAtOffset(double offset) const {
    // Spacing scales the pitch between item centres.
    double width = m_resolvedItemWidth * option(CarouselOption::Spacing, 1);
    if (m_type == CarouselType::Linear)
        return Transform3D::translation(offset * width, 0, 0);
    double count = option(CarouselOption::Count, defaultSlotCount);
    double arc = option(CarouselOption::Arc, 2 * std::numbers::pi);
    // The default radius puts neighbouring slots one pitch apart. Width 100 with 10 slots over 2π
    // gives 50 / tan(π/10) ≈ 153.9.
    double radius = option(CarouselOption::Radius, std::max(0.01, width / 2 / std::tan(arc / 2 / count)));
    // An offset of 1 with 10 slots over 2π turns by 36°.
    double angle = offset / count * arc;
    if (m_type == CarouselType::InvertedRotary || m_type == CarouselType::InvertedCylinder) {
        // Negating both puts the wheel in front of the centre item instead of behind it.
        radius = -radius;
        angle = -angle;
    }
    Transform3D depth;
    depth.setM34(perspective);
    if (m_type == CarouselType::Rotary || m_type == CarouselType::InvertedRotary)
        return Transform3D::translation(radius * std::sin(angle), 0, radius * std::cos(angle) - radius)
            .concat(depth);
    // Turned about a vertical axis lying radius behind the item.
    return Transform3D::translation(0, 0, radius)
        .rotated(angle, 0, 1, 0)
        .translated(0, 0, -radius)
        .concat(depth);
}

double Carousel::alphaForItemAtOffset(double offset) const {
    double fadeMin = option(CarouselOption::FadeMin, -infinity);
    double fadeMax = option(CarouselOption::FadeMax, infinity);
    double range = option(CarouselOption::FadeRange, 1);
    double minimumAlpha = option(CarouselOption::FadeMinAlpha, 0);
    // beyond is the distance outside [FadeMin, FadeMax]. With the infinite defaults it is 0 and
    // the alpha stays 1.
    double beyond = offset > fadeMax ? offset - fadeMax : offset < fadeMin ? fadeMin - offset : 0;
    if (beyond <= 0 || range <= 0)
        return beyond > 0 ? minimumAlpha : 1;
    // Linear from 1 to the minimum over the range. FadeMax 1, range 2, minimum 0.2 at offset 2
    // gives beyond 1 and so 1 − 0.5 × 0.8 = 0.6. A range of 0 or less jumps straight to the
    // minimum.
    return 1 - std::min(beyond, range) / range * (1 - minimumAlpha);
}

void Carousel::placeItems() {
    Point centre{bounds().midX(), bounds().midY()};
    // Run without animation, so placement inside an animation block is not animated.
    View::performWithoutAnimation([&] {
        for (auto& [key, view] : m_loaded) {
            double offset = offsetFromCentre(key);
            view->setCenter(centre);
            view->setTransform(transformForItemAtOffset(offset));
            view->setAlpha(alphaForItemAtOffset(offset));
        }
    });
    auto keys = keysFrontToBack();
    // Brought forward from back to front, so the item nearest the centre ends up frontmost.
    for (auto it = keys.rbegin(); it != keys.rend(); ++it)
        bringSubviewToFront(m_loaded[*it]);
}

std::vector<int> Carousel::keysFrontToBack() const {
    std::vector<int> keys;
    for (auto& [key, view] : m_loaded)
        keys.push_back(key);
    // stable_sort keeps map order among equal distances, so of items at -1 and +1 the lower key
    // comes first and stands in front.
    std::stable_sort(keys.begin(), keys.end(), [this](int a, int b) {
        return std::abs(offsetFromCentre(a)) < std::abs(offsetFromCentre(b));
    });
    return keys;
}

Rect Carousel::itemRectOnScreen(int key) const {
    auto& view = m_loaded.at(key);
    Rect frame = view->frame();
    Point centre = frame.center();
    const Transform3D& transform = view->transform();
    double minX = infinity, minY = infinity, maxX = -infinity, maxY = -infinity;
    // Projects the four corners through the transform about the centre and takes their bounding
    // box.
    for (double x : {-frame.width() / 2, frame.width() / 2}) {
        for (double y : {-frame.height() / 2, frame.height() / 2}) {
            Point corner = transform.apply({x, y});
            minX = std::min(minX, corner.x);
            maxX = std::max(maxX, corner.x);
            minY = std::min(minY, corner.y);
            maxY = std::max(maxY, corner.y);
        }
    }
    return {centre.x + minX, centre.y + minY, maxX - minX, maxY - minY};
}

int Carousel::indexOfItemAt(Point point) const {
    for (int key : keysFrontToBack()) {
        if (m_loaded.at(key)->isHidden() || !itemRectOnScreen(key).contains(point))
            continue;
        // A placeholder in front hides the items behind it and yields -1.
        return isPlaceholderKey(key) ? -1 : key;
    }
    return -1;
}

std::shared_ptr<View> Carousel::hitTest(Point point, const Event& event) {
    if (isHidden() || !isUserInteractionEnabled() || alpha() < 0.01 || !pointInside(point, event))
        return nullptr;
    for (int key : keysFrontToBack()) {
        auto& view = m_loaded.at(key);
        Rect onScreen = itemRectOnScreen(key);
        // Empty boxes are skipped, since the mapping below divides by their size.
        if (!onScreen.contains(point) || onScreen.isEmpty())
            continue;
        // Back into the item's own coordinates, spreading the projected rectangle over its bounds.
        Rect own = view->bounds();
        // A linear mapping from the projected box onto the item's bounds.
        Point local{own.x() + (point.x - onScreen.x()) / onScreen.width() * own.width(),
                    own.y() + (point.y - onScreen.y()) / onScreen.height() * own.height()};
        if (auto hit = view->hitTest(local, event))
            return hit;
    }
    // Points on no item hit the carousel itself, so its own recognizers still get them.
    return self();
}

std::shared_ptr<View> Carousel::itemViewAtIndex(int index) const {
    if (index < 0 || index >= m_numberOfItems)
        return nullptr;
    auto found = m_loaded.find(index);
    return found == m_loaded.end() ? nullptr : found->second;
}

// Placeholders are left out; the order is key order.
std::vector<int> Carousel::indexesForVisibleItems() const {
    std::vector<int> indexes;
    for (auto& [key, view] : m_loaded) {
        if (!isPlaceholderKey(key))
            indexes.push_back(key);
    }
    return indexes;
}

std::vector<std::shared_ptr<View>> Carousel::visibleItemViews() const {
    std::vector<std::shared_ptr<View>> views;
    for (int index : indexesForVisibleItems())
        views.push_back(m_loaded.at(index));
    return views;
}

void Carousel::layoutSubviews() {
    // The first layout that has a data source performs the initial load instead of placing.
    if (!m_everLoaded && dataSource()) {
        reloadData();
        return;
    }
    placeItems();
}

void Carousel::didMoveToWindow() {
    View::didMoveToWindow();
    if (window())
        installGestures();
}

void Carousel::installGestures() {
    // Installs each recognizer only once, however often the carousel moves between windows.
    if (m_pan)
        return;
    m_pan = std::make_shared<PanGestureRecognizer>();
    m_pan->addTarget(self(), GestureRecognizer::Action::of<&Carousel::handlePan>("handlePan:"));
    m_pan->setEnabled(m_scrollEnabled);
    addGestureRecognizer(m_pan);
    m_tap = std::make_shared<TapGestureRecognizer>();
    m_tap->addTarget(self(), GestureRecognizer::Action::of<&Carousel::handleTap>("handleTap:"));
    addGestureRecognizer(m_tap);
}

void Carousel::handleTap(std::shared_ptr<GestureRecognizer> recognizer) {
    if (recognizer->state() != GestureState::Recognized)
        return;
    int index = indexOfItemAt(recognizer->locationIn(this));
    auto delegate = m_delegate.lock();
    if (index < 0 || !delegate)
        return;
    auto keep = self();
    delegate->didSelectItem(*this, index);
}

void Carousel::handlePan(std::shared_ptr<GestureRecognizer> recognizer) {
    auto keep = self();
    // Falls back to 1 before any reload has resolved a width, which also avoids dividing by zero.
    double width = m_resolvedItemWidth > 0 ? m_resolvedItemWidth : 1;
    switch (recognizer->state()) {
    case GestureState::Began:
        beginDragging();
        break;
    case GestureState::Changed:
        if (m_dragging)
            dragTo(m_pan->translationIn(this).x / width * m_scrollSpeed);
        break;
    case GestureState::Ended:
    case GestureState::Cancelled:
        if (m_dragging)
            endDragging(recognizer->state() == GestureState::Ended ? m_pan->velocityIn(this).x / width : 0);
        break;
    default:
        break;
    }
}

void Carousel::beginDragging() {
    // Stopping motion first lets a touch catch a decelerating or scrolling carousel.
    stopMotion();
    m_dragging = true;
    m_dragStartOffset = m_scrollOffset;
    m_dragTranslation = 0;
    if (auto delegate = m_delegate.lock())
        delegate->carouselWillBeginDragging(*this);
}

void Carousel::dragTo(double translation) {
    m_dragTranslation = translation;
    // A finger moving right lowers the offset.
    double offset = m_dragStartOffset - translation;
    double clamped = clampedOffset(offset);
    if (offset != clamped) {
        // Beyond the ends the carousel follows less and less, up to the bounce distance.
        double beyond = std::abs(offset - clamped);
        double shown = m_bounces && m_bounceDistance > 0
                           ? m_bounceDistance * (1 - 1 / (beyond / m_bounceDistance + 1))
                           : 0;
        offset = clamped + (offset > clamped ? shown : -shown);
    }
    applyScrollOffset(offset);
}

void Carousel::endDragging(double fingerVelocity) {
    m_dragging = false;
    m_velocity = -fingerVelocity * m_scrollSpeed * m_flingFactor;
    bool inRange = clampedOffset(m_scrollOffset) == m_scrollOffset;
    // Only a release inside the range that is fast enough decelerates; anything else settles,
    // which also pulls an overscroll back.
    bool decelerate = inRange && std::abs(m_velocity) >= stopSpeed;
    if (decelerate) {
        m_motion = Motion::Decelerating;
        m_displayLink.start();
    } else {
        settle();
    }
    auto keep = self();
    if (auto delegate = m_delegate.lock())
        delegate->carouselDidEndDragging(*this, decelerate);
}

void Carousel::settle() {
    // Rounds to the nearest item; the clamp returns an overscrolled offset to the end item.
    double target = std::round(m_scrollOffset);
    startScrolling(m_wraps ? target : clampedOffset(target), m_scrollDuration);
}

void Carousel::startScrolling(double target, double duration) {
    m_motion = Motion::Scrolling;
    m_scrollFrom = m_scrollOffset;
    m_scrollTo = target;
    m_scrollStart = core::MainLoop::main().uptime();
    // A zero length makes the first step finish at once with progress 1.
    m_scrollLength = target == m_scrollOffset ? 0 : duration;
    m_displayLink.start();
}

void Carousel::step(double elapsed) {
    auto keep = self();
    if (m_motion == Motion::Decelerating)
        stepDeceleration(elapsed);
    else if (m_motion == Motion::Scrolling)
        stepScrolling();
}

void Carousel::stepDeceleration(double elapsed) {
    double offset = m_scrollOffset + m_velocity * elapsed;
    // Speed decays per sixtieth of a second: rate 0.95 over 1/30 s keeps 0.95² = 0.9025.
    m_velocity *= std::pow(m_decelerationRate, elapsed * 60);
    double limit = m_bounces ? m_bounceDistance : 0;
    bool pastBounce = !m_wraps && (offset < minimumOffset() - limit || offset > maximumOffset() + limit);
    if (pastBounce)
        offset = std::clamp(offset, minimumOffset() - limit, maximumOffset() + limit);
    applyScrollOffset(offset);
    // The scroll report may have changed the motion, in which case this step ends here.
    if (m_motion != Motion::Decelerating || (!pastBounce && std::abs(m_velocity) >= stopSpeed))
        return;
    stopMotion();
    if (auto delegate = m_delegate.lock())
        delegate->carouselDidEndDecelerating(*this);
    // Settles only if the delegate started no new motion and no drag began.
    if (m_motion == Motion::None && !m_dragging)
        settle();
}

void Carousel::stepScrolling() {
    double progress =
        m_scrollLength > 0 ? (core::MainLoop::main().uptime() - m_scrollStart) / m_scrollLength : 1;
    double eased = applyCurve(AnimationCurve::EaseInOut, progress);
    double startedAt = m_scrollStart;
    applyScrollOffset(m_scrollFrom + (m_scrollTo - m_scrollFrom) * eased);
    // The scroll report may have stopped this scroll or started another.
    if (progress < 1 || m_motion != Motion::Scrolling || m_scrollStart != startedAt)
        return;
    stopMotion();
    if (m_wraps && m_numberOfItems > 0)
        m_scrollOffset -= m_numberOfItems * std::floor(m_scrollOffset / m_numberOfItems);
    if (auto delegate = m_delegate.lock())
        delegate->carouselDidEndScrollingAnimation(*this);
}

void Carousel::stopMotion() {
    m_motion = Motion::None;
    // Stopping the link ends the calls to step.
    m_displayLink.stop();
}

} // namespace ui
