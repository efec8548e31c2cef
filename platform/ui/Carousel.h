#pragma once

#include "platform/ui/DisplayLink.h"
#include "platform/ui/View.h"

#include <map>
#include <memory>
#include <vector>

namespace ui {

class Carousel;
class GestureRecognizer;
class PanGestureRecognizer;
class TapGestureRecognizer;

enum class CarouselType { Linear, Rotary, InvertedRotary, Cylinder, InvertedCylinder };

enum class CarouselOption {
    Wrap,         // non-zero: the last item is followed by the first
    VisibleItems, // how many items are loaded around the current one
    Spacing,      // item pitch as a multiple of the item width
    Count,        // item slots around a rotary or cylinder
    Radius,       // of a rotary or cylinder, in points
    Arc,          // radians the slots cover
    FadeMin,      // items this far left of the centre (in items) start to fade
    FadeMax,      // items this far right of the centre start to fade
    FadeRange,    // items over which the fade goes from opaque to the minimum alpha
    FadeMinAlpha,
};

class CarouselDataSource {
public:
    virtual ~CarouselDataSource() = default;
    virtual int numberOfItems(Carousel&) = 0;
    // The view of an item; reusing is a view that left the carousel, or none.
    virtual std::shared_ptr<View> viewForItem(Carousel&, int index, std::shared_ptr<View> reusing) = 0;
    // Shown beside the items when not wrapping: the first half before the first item, the rest after the
    // last.
    virtual int numberOfPlaceholders(Carousel&) { return 0; }
    virtual std::shared_ptr<View> placeholderView(Carousel&, int /*index*/,
                                                  std::shared_ptr<View> /*reusing*/) {
        return nullptr;
    }
};

class CarouselDelegate {
public:
    virtual ~CarouselDelegate() = default;
    // The width of an item; 0 takes the carousel's item width, or else the first item view's.
    virtual double itemWidth(Carousel&) { return 0; }
    virtual double valueForOption(Carousel&, CarouselOption, double defaultValue) { return defaultValue; }
    virtual void carouselDidScroll(Carousel&) {}
    virtual void currentItemIndexDidChange(Carousel&) {}
    virtual void carouselWillBeginDragging(Carousel&) {}
    virtual void carouselDidEndDragging(Carousel&, bool /*willDecelerate*/) {}
    virtual void carouselDidEndDecelerating(Carousel&) {}
    virtual void carouselDidEndScrollingAnimation(Carousel&) {}
    virtual void didSelectItem(Carousel&, int /*index*/) {}
};

// Items side by side (linear) or around a wheel (rotary) or a cylinder, scrolled by a pan with
// deceleration and settling on an item, stepped on the main loop's clock. The scroll offset is counted in
// items: item i is centred at offset i. Each loaded item view is centred in the carousel and placed by
// its transform, which the renderer applies about the view's centre.
class Carousel : public View {
public:
    static constexpr double perspective = -1.0 / 500;
    static constexpr double defaultScrollDuration = 0.4;

    Carousel() = default;
    explicit Carousel(Rect frame) : View(frame) {}
    ~Carousel() override;

    std::string className() const override { return "Carousel"; }

    std::shared_ptr<CarouselDataSource> dataSource() const { return m_dataSource.lock(); }
    void setDataSource(const std::shared_ptr<CarouselDataSource>& dataSource) { m_dataSource = dataSource; }
    std::shared_ptr<CarouselDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<CarouselDelegate>& delegate) { m_delegate = delegate; }

    CarouselType type() const { return m_type; }
    void setType(CarouselType type);
    // Settings the delegate may override; they take effect at the next reload.
    double itemWidth() const { return m_itemWidth; }
    void setItemWidth(double width) { m_itemWidth = width; }
    bool isWrapEnabled() const { return m_wrapEnabled; }
    void setWrapEnabled(bool wrap) { m_wrapEnabled = wrap; }
    int numberOfVisibleItems() const { return m_visibleItems; }
    void setNumberOfVisibleItems(int count) { m_visibleItems = count; }

    bool bounces() const { return m_bounces; }
    void setBounces(bool bounces) { m_bounces = bounces; }
    // How far beyond the ends a drag may go, in items.
    double bounceDistance() const { return m_bounceDistance; }
    void setBounceDistance(double items) { m_bounceDistance = items; }
    // Items moved per item width of finger travel.
    double scrollSpeed() const { return m_scrollSpeed; }
    void setScrollSpeed(double speed) { m_scrollSpeed = speed; }
    // The share of the finger's speed the carousel keeps moving with after the finger lifts.
    double flingFactor() const { return m_flingFactor; }
    void setFlingFactor(double factor) { m_flingFactor = factor; }
    // Fraction of the speed kept per sixtieth of a second while decelerating.
    double decelerationRate() const { return m_decelerationRate; }
    void setDecelerationRate(double rate) { m_decelerationRate = rate; }
    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled);
    double scrollDuration() const { return m_scrollDuration; }
    void setScrollDuration(double seconds) { m_scrollDuration = seconds; }

    // Reads the item count and the settings, drops every item view and loads the ones in view.
    void reloadData();
    void reloadItemAtIndex(int index, bool animated);
    int numberOfItems() const { return m_numberOfItems; }
    int numberOfPlaceholders() const { return m_numberOfPlaceholders; }
    // The width read at the last reload (one item's pitch before spacing).
    double resolvedItemWidth() const { return m_resolvedItemWidth; }
    bool wraps() const { return m_wraps; }

    double scrollOffset() const { return m_scrollOffset; }
    void setScrollOffset(double items);
    double scrollOffsetInPoints() const { return m_scrollOffset * m_resolvedItemWidth; }
    // The offset rounded, wrapped or clamped to the items; -1 without items.
    int currentItemIndex() const;
    void setCurrentItemIndex(int index) { scrollToItemAtIndex(index, false); }
    // Clamped to the items; with wrap, the shortest way round.
    void scrollToItemAtIndex(int index, bool animated);

    // Loaded items only.
    std::shared_ptr<View> itemViewAtIndex(int index) const;
    std::vector<int> indexesForVisibleItems() const;
    std::vector<std::shared_ptr<View>> visibleItemViews() const;
    // The item whose view is at a point of the carousel, front-most first; -1 for none.
    int indexOfItemAt(Point point) const;
    // The transform an item gets at an offset (in items) from the centre.
    Transform3D transformForItemAtOffset(double offset) const;
    double alphaForItemAtOffset(double offset) const;

    bool isDragging() const { return m_dragging; }
    bool isDecelerating() const { return m_motion == Motion::Decelerating; }
    bool isScrolling() const { return m_motion == Motion::Scrolling; }

    std::shared_ptr<View> hitTest(Point point, const Event& event) override;
    void layoutSubviews() override;

protected:
    void didMoveToWindow() override;

private:
    enum class Motion { None, Decelerating, Scrolling };

    double option(CarouselOption option, double defaultValue) const;
    double minimumOffset() const;
    double maximumOffset() const;
    double clampedOffset(double offset) const;
    int wrappedIndex(int index) const;
    double offsetFromCentre(int key) const;
    bool isPlaceholderKey(int key) const;
    double resolveItemWidth() const;
    // Loaded keys, nearest the centre first.
    std::vector<int> keysFrontToBack() const;
    Rect itemRectOnScreen(int key) const;

    void applyScrollOffset(double offset);
    void report();
    void loadVisibleItems();
    std::shared_ptr<View> loadView(int key, std::shared_ptr<View> reusing);
    void placeItems();

    void installGestures();
    void handlePan(std::shared_ptr<GestureRecognizer> recognizer);
    void handleTap(std::shared_ptr<GestureRecognizer> recognizer);
    void beginDragging();
    void dragTo(double translation);
    void endDragging(double fingerVelocity);

    void startScrolling(double target, double duration);
    void step(double elapsed);
    void stepDeceleration(double elapsed);
    void stepScrolling();
    void settle();
    void stopMotion();

    std::weak_ptr<CarouselDataSource> m_dataSource;
    std::weak_ptr<CarouselDelegate> m_delegate;
    CarouselType m_type{CarouselType::Linear};
    double m_itemWidth{0};
    bool m_wrapEnabled{false};
    int m_visibleItems{3};
    bool m_bounces{true};
    double m_bounceDistance{1};
    double m_scrollSpeed{1};
    double m_flingFactor{1};
    double m_decelerationRate{0.95};
    bool m_scrollEnabled{true};
    double m_scrollDuration{defaultScrollDuration};

    int m_numberOfItems{0};
    int m_numberOfPlaceholders{0};
    double m_resolvedItemWidth{0};
    bool m_wraps{false};
    int m_resolvedVisibleItems{3};
    bool m_everLoaded{false};
    double m_scrollOffset{0};
    int m_reportedIndex{-1};
    // Loaded views by key: the item index when wrapping, else the position (placeholders before the first
    // item at negative positions, after the last at count and on).
    std::map<int, std::shared_ptr<View>> m_loaded;
    std::vector<std::shared_ptr<View>> m_reusableItems;
    std::vector<std::shared_ptr<View>> m_reusablePlaceholders;

    std::shared_ptr<PanGestureRecognizer> m_pan;
    std::shared_ptr<TapGestureRecognizer> m_tap;
    bool m_dragging{false};
    double m_dragStartOffset{0};
    double m_dragTranslation{0};

    Motion m_motion{Motion::None};
    double m_velocity{0};
    double m_scrollFrom{0};
    double m_scrollTo{0};
    double m_scrollStart{0};
    double m_scrollLength{0};
    DisplayLink m_displayLink{[this](double elapsed) { step(elapsed); }};
};

} // namespace ui
