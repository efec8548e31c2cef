/*
 * Implements the view tree: a frame with a bounds origin, autoresizing of subviews when a size
 * changes, subview order with superview and window notifications, hit testing, coordinate
 * conversion up the superview chain, gesture recognizers, animations and transitions. One
 * process-wide counter backs both the scene stamp, which each scene change bumps, and each view's
 * display stamp, so each new stamp is later than all before it. Geometry setters first tell the
 * Animator which property group changes, then go through applyGeometry.
 */
#include "platform/ui/View.h"

#include "platform/core/MainLoop.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace ui {

namespace {

// One renderer for the whole process, set by installRenderer; it starts empty, so renderToImage
// returns null until one is installed.
View::Renderer& installedRenderer() {
    static View::Renderer renderer;
    return renderer;
}

// Spreads delta over the flexible parts, in proportion to their current lengths.
void distribute(double delta, std::initializer_list<std::pair<bool, double*>> parts) {
    // Example: a delta of 30 over a flexible width of 100 and a flexible right margin of 50 gives
    // total 150, so the width gains 20 and the margin 10. If all flexible lengths are zero the
    // delta is split evenly. With no flexible part the second loop changes nothing, so the
    // division is never reached.
    double total = 0;
    int flexible = 0;
    for (auto [isFlexible, length] : parts) {
        if (isFlexible) {
            total += *length;
            ++flexible;
        }
    }
    for (auto [isFlexible, length] : parts) {
        if (!isFlexible)
            continue;
        *length += total > 0 ? delta * (*length / total) : delta / flexible;
    }
}

// Scene changes and display stamps draw on this one counter, so any stamp given out is newer than
// every earlier one of either kind.
std::uint64_t& latestStamp() {
    static std::uint64_t stamp = 0;
    return stamp;
}

std::uint64_t nextDisplayStamp() {
    return ++latestStamp();
}

void noteSceneChange() {
    ++latestStamp();
}

} // namespace

View::View() : m_displayStamp(nextDisplayStamp()) {}

View::View(Rect frame) : m_frame(frame), m_displayStamp(nextDisplayStamp()) {}

View::~View() = default;

// shared_from_this is const here, so the pointer is made non-const; the view must already be owned
// by a shared_ptr.
std::shared_ptr<View> View::self() const {
    return std::const_pointer_cast<View>(std::static_pointer_cast<const View>(shared_from_this()));
}

void View::setFrame(Rect frame) {
    Animator::willChange(*this, AnimatesGeometry);
    applyGeometry(frame, m_boundsOrigin);
}

void View::setBounds(Rect bounds) {
    Animator::willChange(*this, AnimatesGeometry);
    // Bounds keep the frame's centre: a 100x100 frame at (0,0) given 50x50 bounds becomes a frame
    // at (25,25).
    Point center = m_frame.center();
    Rect frame{{center.x - bounds.width() / 2, center.y - bounds.height() / 2}, bounds.size};
    applyGeometry(frame, bounds.origin);
}

void View::setCenter(Point center) {
    Animator::willChange(*this, AnimatesGeometry);
    Rect frame{{center.x - m_frame.width() / 2, center.y - m_frame.height() / 2}, m_frame.size};
    applyGeometry(frame, m_boundsOrigin);
}

void View::applyGeometry(Rect frame, Point boundsOrigin) {
    Size oldSize = m_frame.size;
    // The scene stamp moves only on a real change; the size test below alone decides about
    // subviews, layout and display.
    if (frame != m_frame || boundsOrigin != m_boundsOrigin)
        noteSceneChange();
    m_frame = frame;
    m_boundsOrigin = boundsOrigin;
    if (oldSize != frame.size) {
        // Subviews autoresize against the old size before layout is marked, so the next
        // layoutSubviews sees their new frames.
        resizeSubviews(oldSize);
        setNeedsLayout();
        setNeedsDisplay();
    }
}

void View::resizeSubviews(Size oldSize) {
    if (!m_autoresizesSubviews)
        return;
    for (auto& subview : m_subviews)
        subview->autoresize(oldSize, m_frame.size);
}

void View::autoresize(Size oldSuperviewSize, Size newSuperviewSize) {
    unsigned mask = m_autoresizingMask;
    if (mask == AutoresizingNone)
        return;
    double left = m_frame.x();
    double width = m_frame.width();
    // Margins are measured from the old superview size, so left, width and right sum to it, and
    // adding the whole delta makes them sum to the new size.
    double right = oldSuperviewSize.width - m_frame.maxX();
    distribute(newSuperviewSize.width - oldSuperviewSize.width, {{mask & FlexibleLeftMargin, &left},
                                                                 {mask & FlexibleWidth, &width},
                                                                 {mask & FlexibleRightMargin, &right}});
    double top = m_frame.y();
    double height = m_frame.height();
    double bottom = oldSuperviewSize.height - m_frame.maxY();
    distribute(newSuperviewSize.height - oldSuperviewSize.height, {{mask & FlexibleTopMargin, &top},
                                                                   {mask & FlexibleHeight, &height},
                                                                   {mask & FlexibleBottomMargin, &bottom}});
    // setFrame goes through applyGeometry, so a size change here autoresizes this view's own
    // subviews in turn.
    setFrame({left, top, width, height});
}

void View::setTransform(const Transform3D& transform) {
    Animator::willChange(*this, AnimatesTransform);
    m_transform = transform;
    noteSceneChange();
}

void View::setAlpha(double alpha) {
    Animator::willChange(*this, AnimatesAlpha);
    // Alpha is kept within 0 to 1; hitTest treats anything below 0.01 as invisible.
    m_alpha = std::clamp(alpha, 0.0, 1.0);
    noteSceneChange();
}

void View::setHidden(bool hidden) {
    if (hidden != m_hidden)
        noteSceneChange();
    m_hidden = hidden;
}

void View::setClipsToBounds(bool clips) {
    m_clipsToBounds = clips;
    noteSceneChange();
}

// Handing out the layer counts as a scene change, because the caller may alter it through the
// reference.
Layer& View::layer() {
    noteSceneChange();
    return m_layer;
}

void View::setBackgroundColor(Color color) {
    Animator::willChange(*this, AnimatesBackgroundColor);
    m_backgroundColor = color;
    setNeedsDisplay();
}

void View::setContentMode(ContentMode mode) {
    m_contentMode = mode;
    setNeedsDisplay();
}

std::shared_ptr<Window> View::window() const {
    if (isWindow())
        return std::static_pointer_cast<Window>(self());
    return m_window.lock();
}

// Only a first responder that is this view or lies inside it is resigned. With no window or no
// such responder there is nothing to end, and the result is true.
bool View::endEditing() {
    auto host = window();
    auto responder = host ? std::dynamic_pointer_cast<View>(host->firstResponder()) : nullptr;
    if (!responder || !(responder.get() == this || responder->isDescendantOf(*this)))
        return true;
    return responder->resignFirstResponder();
}

void View::addSubview(std::shared_ptr<View> view) {
    insertSubview(std::move(view), m_subviews.size());
}

void View::insertSubview(std::shared_ptr<View> view, size_t index) {
    if (!view || view.get() == this)
        return;
    auto keep = view;
    if (view->superview().get() == this) {
        auto position = std::find(m_subviews.begin(), m_subviews.end(), view);
        size_t current = static_cast<size_t>(position - m_subviews.begin());
        m_subviews.erase(position);
        // Erasing the view shifted later indices down by one. Moving a in [a,b,c] to index 3
        // inserts at 2, giving [b,c,a]. A reorder inside the same parent sends no superview or
        // window calls.
        if (index > current)
            --index;
        m_subviews.insert(m_subviews.begin() + static_cast<long>(std::min(index, m_subviews.size())), view);
        noteSceneChange();
        return;
    }
    auto me = self();
    // Order: willMoveToSuperview, removal from the old parent, insertion, the window change down
    // the subtree, then didMoveToSuperview and didAddSubview.
    view->willMoveToSuperview(me);
    view->detachFromSuperview();
    m_subviews.insert(m_subviews.begin() + static_cast<long>(std::min(index, m_subviews.size())), view);
    view->m_superview = me;
    view->moveToWindow(window());
    view->didMoveToSuperview();
    didAddSubview(view);
    setNeedsLayout();
}

void View::insertSubviewBelow(std::shared_ptr<View> view, const std::shared_ptr<View>& sibling) {
    auto position = std::find(m_subviews.begin(), m_subviews.end(), sibling);
    if (position == m_subviews.end())
        return addSubview(std::move(view));
    size_t index = static_cast<size_t>(position - m_subviews.begin());
    insertSubview(std::move(view), index);
}

void View::insertSubviewAbove(std::shared_ptr<View> view, const std::shared_ptr<View>& sibling) {
    auto position = std::find(m_subviews.begin(), m_subviews.end(), sibling);
    if (position == m_subviews.end())
        return addSubview(std::move(view));
    size_t index = static_cast<size_t>(position - m_subviews.begin());
    insertSubview(std::move(view), index + 1);
}

void View::bringSubviewToFront(const std::shared_ptr<View>& view) {
    auto position = std::find(m_subviews.begin(), m_subviews.end(), view);
    // The view goes to the end of the list, which hitTest tries first; the scene stamp moves even
    // when the view is not found.
    if (position != m_subviews.end())
        std::rotate(position, position + 1, m_subviews.end());
    noteSceneChange();
}

void View::sendSubviewToBack(const std::shared_ptr<View>& view) {
    auto position = std::find(m_subviews.begin(), m_subviews.end(), view);
    // The view goes to the start of the list, and the others keep their order.
    if (position != m_subviews.end())
        std::rotate(m_subviews.begin(), position, position + 1);
    noteSceneChange();
}

void View::exchangeSubviews(size_t first, size_t second) {
    if (first < m_subviews.size() && second < m_subviews.size())
        std::swap(m_subviews[first], m_subviews[second]);
    noteSceneChange();
}

void View::removeFromSuperview() {
    auto parent = superview();
    if (!parent)
        return;
    auto keep = self();
    parent->willRemoveSubview(keep);
    willMoveToSuperview(nullptr);
    detachFromSuperview();
    // The subtree leaves its window only after it is detached, so willMoveToWindow already sees no
    // superview.
    moveToWindow(nullptr);
    didMoveToSuperview();
}

void View::detachFromSuperview() {
    auto parent = superview();
    if (!parent)
        return;
    auto& siblings = parent->m_subviews;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), self()), siblings.end());
    m_superview.reset();
    parent->setNeedsLayout();
}

void View::moveToWindow(const std::shared_ptr<Window>& window) {
    // A window is its own window, and an unchanged window sends no calls, which also ends the
    // recursion early for subtrees already moved.
    if (isWindow() || m_window.lock() == window)
        return;
    willMoveToWindow(window);
    m_window = window;
    // Loops over a copy, so a callback that adds or removes subviews does not break the iteration.
    for (auto& subview : std::vector(m_subviews))
        subview->moveToWindow(window);
    didMoveToWindow();
}

bool View::isDescendantOf(const View& view) const {
    for (auto current = self(); current; current = current->superview()) {
        if (current.get() == &view)
            return true;
    }
    return false;
}

std::shared_ptr<View> View::viewWithTag(int tag) {
    // Depth first, this view before its subviews, in subview order; the first match wins.
    if (m_tag == tag)
        return self();
    for (auto& subview : m_subviews) {
        if (auto found = subview->viewWithTag(tag))
            return found;
    }
    return nullptr;
}

void View::layoutIfNeeded() {
    if (m_needsLayout) {
        // Cleared before layoutSubviews runs, so a layout that marks the view again stays marked
        // for the next pass.
        m_needsLayout = false;
        layoutSubviews();
    }
    for (auto& subview : std::vector(m_subviews))
        subview->layoutIfNeeded();
}

void View::sizeToFit() {
    Size size = sizeThatFits(m_frame.size);
    setFrame({m_frame.origin, size});
}

void View::draw(gfx::Canvas&, Rect) {}

void View::setNeedsLayout() {
    m_needsLayout = true;
    noteSceneChange();
}

std::uint64_t View::sceneStamp() {
    return latestStamp();
}

void View::setNeedsDisplay() {
    m_needsDisplay = true;
    m_displayStamp = nextDisplayStamp();
}

void View::installRenderer(Renderer renderer) {
    installedRenderer() = std::move(renderer);
}

std::shared_ptr<const gfx::Image> View::renderToImage() const {
    if (!installedRenderer())
        return nullptr;
    return installedRenderer()(*this);
}

std::shared_ptr<View> View::hitTest(Point point, const Event& event) {
    // Hidden, non-interactive or nearly transparent views take no hits, and neither do their
    // subtrees.
    if (m_hidden || !m_userInteractionEnabled || m_alpha < 0.01 || !pointInside(point, event))
        return nullptr;
    // Tried from the last subview, the topmost, so front views win; the point is converted into
    // each subview's coordinates first.
    for (auto it = m_subviews.rbegin(); it != m_subviews.rend(); ++it) {
        auto subview = *it;
        if (auto hit = subview->hitTest(subview->convertPointFrom(point, this), event))
            return hit;
    }
    return self();
}

bool View::pointInside(Point point, const Event&) const {
    return bounds().contains(point);
}

Point View::convertToWindow(Point point) const {
    for (const View* view = this; view && !view->isWindow(); view = view->m_superview.lock().get()) {
        // Each level adds its frame origin and takes away its bounds origin: a view at (10,20)
        // with bounds origin (0,5) maps local (1,1) to (11,16) in its parent.
        point = point - view->m_boundsOrigin + view->m_frame.origin;
    }
    return point;
}

Point View::convertFromWindow(Point point) const {
    std::vector<const View*> chain;
    for (const View* view = this; view && !view->isWindow(); view = view->m_superview.lock().get())
        chain.push_back(view);
    // Walks the chain from the top down and undoes each level's offset in the reverse order of
    // convertToWindow.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        point = point - (*it)->m_frame.origin + (*it)->m_boundsOrigin;
    return point;
}

Point View::convertPointTo(Point point, const View* view) const {
    Point inWindow = convertToWindow(point);
    return view ? view->convertFromWindow(inWindow) : inWindow;
}

Point View::convertPointFrom(Point point, const View* view) const {
    Point inWindow = view ? view->convertToWindow(point) : point;
    return convertFromWindow(inWindow);
}

Rect View::convertRectTo(Rect rect, const View* view) const {
    return {convertPointTo(rect.origin, view), rect.size};
}

Rect View::convertRectFrom(Rect rect, const View* view) const {
    return {convertPointFrom(rect.origin, view), rect.size};
}

void View::addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer) {
    if (!recognizer ||
        std::find(m_recognizers.begin(), m_recognizers.end(), recognizer) != m_recognizers.end())
        return;
    // A recognizer belongs to one view at a time, so it is taken from its former view first.
    if (auto former = recognizer->view())
        former->removeGestureRecognizer(recognizer);
    recognizer->setView(self());
    m_recognizers.push_back(std::move(recognizer));
}

void View::removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
    auto position = std::find(m_recognizers.begin(), m_recognizers.end(), recognizer);
    if (position == m_recognizers.end())
        return;
    recognizer->setView(nullptr);
    m_recognizers.erase(position);
}

void View::animate(double duration, double delay, AnimationCurve curve,
                   const std::function<void()>& animations, std::function<void(bool)> completion) {
    Animator::run(duration, delay, curve, animations, std::move(completion));
}

void View::animate(double duration, const std::function<void()>& animations,
                   std::function<void(bool)> completion) {
    Animator::run(duration, 0, AnimationCurve::EaseInOut, animations, std::move(completion));
}

void View::performWithoutAnimation(const std::function<void()>& changes) {
    Animator::withoutAnimation(changes);
}

void View::transition(const std::shared_ptr<View>& view, double duration, TransitionKind kind,
                      const std::function<void()>& changes, std::function<void(bool)> completion) {
    static unsigned lastId = 0;
    auto& loop = core::MainLoop::main();
    unsigned id = ++lastId;
    // With a positive duration, an image of the view from before the changes is kept for the
    // transition; the changes themselves are never animated.
    if (view && duration > 0)
        view->m_transition = Transition{id, kind, view->renderToImage(), loop.uptime(), duration};
    else if (view)
        view->m_transition.reset();
    if (changes)
        performWithoutAnimation(changes);
    std::weak_ptr<View> weakView = view;
    auto finish = [weakView, id, completion = std::move(completion)] {
        auto turned = weakView.lock();
        // A later transition on the same view sets a new id; this one then leaves m_transition
        // alone and reports false.
        bool takenOver = turned && turned->m_transition && turned->m_transition->id != id;
        if (turned && !takenOver)
            turned->m_transition.reset();
        if (completion)
            completion(!takenOver);
    };
    // A zero or negative duration still completes through the main loop, not inside this call.
    if (duration <= 0)
        loop.post(std::move(finish));
    else
        loop.schedule(duration, false, std::move(finish));
}

ViewState View::modelState() const {
    return {m_frame, m_boundsOrigin, m_alpha, m_transform, m_backgroundColor};
}

ViewState View::presentationState() const {
    ViewState state = modelState();
    double now = core::MainLoop::main().uptime();
    // Each running animation lays its properties over the model values at the current uptime.
    for (auto& animation : m_animations)
        animation.apply(state, now);
    return state;
}

void View::addAnimation(PropertyAnimation animation) {
    // A new animation takes its properties away from the running ones, and any left with none are
    // dropped, so a property follows the newest animation that covers it.
    for (auto& running : m_animations)
        running.properties &= ~animation.properties;
    std::erase_if(m_animations, [](const PropertyAnimation& running) { return running.properties == 0; });
    m_animations.push_back(std::move(animation));
    noteSceneChange();
}

void View::endAnimation(unsigned id) {
    std::erase_if(m_animations, [id](const PropertyAnimation& animation) { return animation.id == id; });
    noteSceneChange();
}

std::shared_ptr<Responder> View::nextResponder() const {
    // A view's controller, if it has one, comes before its superview in the responder chain.
    if (auto controller = viewController())
        return controller;
    return superview();
}

} // namespace ui
