#pragma once

#include "platform/graphics/ContentMode.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Autoresizing.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Transform3D.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace gfx {
class Canvas;
class Image;
} // namespace gfx

namespace ui {

class GestureRecognizer;
class ViewController;
class Window;

using ContentMode = gfx::ContentMode;

// A rectangle of the screen and the root of the view tree. Views live in std::shared_ptr: a view holds its
// subviews strongly and its superview weakly.
class View : public Responder {
public:
    View();
    explicit View(Rect frame);
    ~View() override;

    std::string className() const override { return "View"; }

    // Geometry, in the superview's coordinates (frame, center) or the view's own (bounds).
    Rect frame() const { return m_frame; }
    void setFrame(Rect frame);
    Rect bounds() const { return {m_boundsOrigin, m_frame.size}; }
    // Keeps the centre; a new size resizes the subviews by their masks.
    void setBounds(Rect bounds);
    Point center() const { return m_frame.center(); }
    void setCenter(Point center);
    const Transform3D& transform() const { return m_transform; }
    void setTransform(const Transform3D& transform);

    double alpha() const { return m_alpha; }
    virtual void setAlpha(double alpha);
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden);
    int tag() const { return m_tag; }
    virtual void setTag(int tag) { m_tag = tag; }
    Color backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(Color color);
    bool clipsToBounds() const { return m_clipsToBounds; }
    void setClipsToBounds(bool clips);
    bool isUserInteractionEnabled() const { return m_userInteractionEnabled; }
    void setUserInteractionEnabled(bool enabled) { m_userInteractionEnabled = enabled; }
    unsigned autoresizingMask() const { return m_autoresizingMask; }
    void setAutoresizingMask(unsigned mask) { m_autoresizingMask = mask; }
    bool autoresizesSubviews() const { return m_autoresizesSubviews; }
    void setAutoresizesSubviews(bool resizes) { m_autoresizesSubviews = resizes; }
    ContentMode contentMode() const { return m_contentMode; }
    void setContentMode(ContentMode mode);
    bool isOpaque() const { return m_opaque; }
    void setOpaque(bool opaque) { m_opaque = opaque; }
    // Taken to be changed: the mutable layer counts as a change of what the view shows.
    Layer& layer();
    const Layer& layer() const { return m_layer; }

    // The tree.
    std::shared_ptr<View> superview() const { return m_superview.lock(); }
    const std::vector<std::shared_ptr<View>>& subviews() const { return m_subviews; }
    std::shared_ptr<Window> window() const;
    void addSubview(std::shared_ptr<View> view);
    // The one insertion that subclasses may override; index is clamped to the number of subviews.
    virtual void insertSubview(std::shared_ptr<View> view, size_t index);
    void insertSubviewBelow(std::shared_ptr<View> view, const std::shared_ptr<View>& sibling);
    void insertSubviewAbove(std::shared_ptr<View> view, const std::shared_ptr<View>& sibling);
    void bringSubviewToFront(const std::shared_ptr<View>& view);
    void sendSubviewToBack(const std::shared_ptr<View>& view);
    void exchangeSubviews(size_t first, size_t second);
    void removeFromSuperview();
    bool isDescendantOf(const View& view) const;
    // The view itself when it has the tag, else its subviews depth first, back-most first.
    std::shared_ptr<View> viewWithTag(int tag);

    // Layout.
    void setNeedsLayout();
    bool needsLayout() const { return m_needsLayout; }
    // Lays out this view and its subtree where asked for.
    void layoutIfNeeded();
    virtual void layoutSubviews() {}
    // The size that suits the content; a plain view keeps its own.
    virtual Size sizeThatFits(Size) const { return m_frame.size; }
    void sizeToFit();

    // Drawing: the renderer calls draw() for views that draw themselves, and clears needsDisplay.
    virtual void draw(gfx::Canvas& canvas, Rect dirty);
    // Every change to what the view's content shows asks for it: the renderer keeps the drawn content of
    // the known kinds (text, images, stars...) until then.
    void setNeedsDisplay();
    bool needsDisplay() const { return m_needsDisplay; }
    void markDisplayed() { m_needsDisplay = false; }
    // Moves on with every setNeedsDisplay(); no two views ever share one.
    std::uint64_t displayStamp() const { return m_displayStamp; }
    // Moves on with every change anywhere to what views show: content, geometry, visibility, the tree,
    // layout asked for, animations; a screen is redrawn only when it moved or something animates.
    static std::uint64_t sceneStamp();
    using Renderer = std::function<std::shared_ptr<const gfx::Image>(const View& view)>;
    static void installRenderer(Renderer renderer);
    // A bitmap of the view and its subviews, through the installed renderer; none without one.
    std::shared_ptr<const gfx::Image> renderToImage() const;

    // Hit testing and coordinates.
    virtual std::shared_ptr<View> hitTest(Point point, const Event& event);
    virtual bool pointInside(Point point, const Event& event) const;
    // Conversion to and from another view of the same window; none means window coordinates.
    Point convertPointTo(Point point, const View* view) const;
    Point convertPointFrom(Point point, const View* view) const;
    Rect convertRectTo(Rect rect, const View* view) const;
    Rect convertRectFrom(Rect rect, const View* view) const;

    // Gesture recognizers, asked before the view gets its touches.
    void addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer);
    void removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const {
        return m_recognizers;
    }
    // Whether the view follows the finger of its touch itself (stars, a text selection, an index): the
    // recognizers of other views then do not begin on that touch, so the drag stays with the view.
    virtual bool claimsTouch() const { return false; }
    // The mouse wheel turned over the view by notches (x: towards the right, y: towards the top of the
    // content, as a finger dragging down); whether the view moved. The host offers it to the view under the
    // pointer, then to the views around it.
    virtual bool scrollByWheel(Point /*notches*/) { return false; }

    // Animation: the model value changes at once, the presentation follows on the main loop's clock.
    static void animate(double duration, double delay, AnimationCurve curve,
                        const std::function<void()>& animations,
                        std::function<void(bool finished)> completion = {});
    static void animate(double duration, const std::function<void()>& animations,
                        std::function<void(bool finished)> completion = {});
    static void performWithoutAnimation(const std::function<void()>& changes);
    // Makes the changes to the view's content at once and shows them by turning the view over, as the
    // phone's flip transitions do. The completion runs once, at the end; finished is false when another
    // transition of the view took over meanwhile.
    static void transition(const std::shared_ptr<View>& view, double duration, TransitionKind kind,
                           const std::function<void()>& changes,
                           std::function<void(bool finished)> completion = {});
    ViewState modelState() const;
    ViewState presentationState() const;
    bool hasAnimations() const { return !m_animations.empty(); }
    const std::optional<Transition>& currentTransition() const { return m_transition; }

    // Makes the first responder give up the focus when it is this view or inside it; whether none is left.
    bool endEditing();

    // The controller whose view this is.
    std::shared_ptr<ViewController> viewController() const { return m_viewController.lock(); }

    std::shared_ptr<Responder> nextResponder() const override;
    std::shared_ptr<Window> responderWindow() const override { return window(); }

    std::shared_ptr<View> self() const;

protected:
    virtual void willMoveToSuperview(const std::shared_ptr<View>&) {}
    virtual void didMoveToSuperview() {}
    virtual void willMoveToWindow(const std::shared_ptr<Window>&) {}
    virtual void didMoveToWindow() {}
    virtual void didAddSubview(const std::shared_ptr<View>&) {}
    virtual void willRemoveSubview(const std::shared_ptr<View>&) {}
    virtual bool isWindow() const { return false; }

private:
    friend class Animator;
    friend class ViewController;
    friend class Window;

    void applyGeometry(Rect frame, Point boundsOrigin);
    void resizeSubviews(Size oldSize);
    void autoresize(Size oldSuperviewSize, Size newSuperviewSize);
    void detachFromSuperview();
    void moveToWindow(const std::shared_ptr<Window>& window);
    Point convertToWindow(Point point) const;
    Point convertFromWindow(Point point) const;
    void addAnimation(PropertyAnimation animation);
    void endAnimation(unsigned id);

    Rect m_frame;
    Point m_boundsOrigin;
    Transform3D m_transform;
    double m_alpha{1};
    bool m_hidden{false};
    int m_tag{0};
    Color m_backgroundColor{Color::clear()};
    bool m_clipsToBounds{false};
    bool m_userInteractionEnabled{true};
    unsigned m_autoresizingMask{AutoresizingNone};
    bool m_autoresizesSubviews{true};
    ContentMode m_contentMode{ContentMode::ScaleToFill};
    bool m_opaque{true};
    bool m_needsLayout{true};
    bool m_needsDisplay{true};
    std::uint64_t m_displayStamp;
    Layer m_layer;

    std::weak_ptr<View> m_superview;
    std::weak_ptr<Window> m_window;
    std::vector<std::shared_ptr<View>> m_subviews;
    std::vector<std::shared_ptr<GestureRecognizer>> m_recognizers;
    std::weak_ptr<ViewController> m_viewController;
    std::vector<PropertyAnimation> m_animations;
    std::optional<Transition> m_transition;
};

} // namespace ui
