/*
 * Shows a stack of child view controllers one at a time, in a container below a navigation bar.
 * Push, pop and replace change the child list first, then call transition, which refreshes the
 * bar's items, slides the new top view in and the old one out, and records a Transition.
 * finishTransition later removes the old view, ends the appearance calls and hands the dropped
 * controllers to the main loop to release at the end of the turn. A new transition first finishes
 * any pending one, and an animation's completion finishes only the transition whose id it
 * captured. layoutContent places the bar and container below the status strip.
 */
#include "platform/ui/NavigationController.h"

#include "platform/core/MainLoop.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace ui {

namespace {

// The controller's own view: lays the controller out when it moves or changes size.
class NavigationView : public View {
public:
    // Holds the controller only weakly, so the view does not keep it alive; once the controller is
    // gone, layout does nothing.
    NavigationView(Rect frame, std::weak_ptr<NavigationController> controller)
        : View(frame), m_controller(std::move(controller)) {}

    void layoutSubviews() override {
        if (auto controller = m_controller.lock())
            controller->layoutContent();
    }

protected:
    // Entering a window can change the status strip height, so layout runs again then.
    void didMoveToWindow() override { layoutSubviews(); }

private:
    std::weak_ptr<NavigationController> m_controller;
};

} // namespace

NavigationController::NavigationController(BarFactory barFactory) : m_barFactory(std::move(barFactory)) {}

std::shared_ptr<NavigationController> NavigationController::withRoot(std::shared_ptr<ViewController> root,
                                                                     BarFactory barFactory) {
    auto controller = std::make_shared<NavigationController>(std::move(barFactory));
    controller->setViewControllers({std::move(root)}, false);
    return controller;
}

std::shared_ptr<NavigationBar> NavigationController::navigationBar() {
    // The bar is made on first request, from the factory when one was given.
    if (!m_bar)
        m_bar = m_barFactory ? m_barFactory() : std::make_shared<NavigationBar>();
    return m_bar;
}

std::shared_ptr<ViewController> NavigationController::topViewController() const {
    auto& children = childViewControllers();
    return children.empty() ? nullptr : children.back();
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const {
    auto top = topViewController();
    // A screen presented over the top screen counts as visible in its place.
    if (top && top->presentedViewController())
        return top->presentedViewController();
    return top;
}

void NavigationController::loadView() {
    // The container is added before the bar, so the bar lies above every screen.
    auto me = std::static_pointer_cast<NavigationController>(self());
    auto view = std::make_shared<NavigationView>(Screen::bounds(), me);
    setView(view);
    m_container = std::make_shared<View>(containerFrame());
    m_container->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    view->addSubview(m_container);
    view->addSubview(navigationBar());
    // m_bar is set by now, since navigationBar() was called on the line above.
    m_bar->setHidden(m_barHidden);
    if (auto top = topViewController()) {
        auto topView = top->view();
        topView->setFrame(m_container->bounds());
        m_container->addSubview(topView);
    }
    layoutContent();
}

// Before the view exists or while it is outside a window, the strip is assumed unless the view
// sits inside another view. In a window, it shrinks by how far the view's top lies below the
// window's top; with a 20-point strip, a view at y 0 gets 20, at y 12 gets 8, at y 20 or lower
// gets 0.
double NavigationController::statusStripHeight() const {
    if (!isViewLoaded())
        return Screen::statusBarHeight;
    auto view = const_cast<NavigationController*>(this)->view();
    if (!view->window())
        return view->superview() ? 0 : Screen::statusBarHeight;
    double top = view->convertPointTo({0, 0}, nullptr).y;
    return std::clamp(Screen::statusBarHeight - top, 0.0, Screen::statusBarHeight);
}

Rect NavigationController::barFrame() const {
    double width = isViewLoaded() ? const_cast<NavigationController*>(this)->view()->bounds().width()
                                  : Screen::bounds().width();
    // The bar's own size rule sets the height, which subclasses may change; before the bar exists
    // the default height is used.
    Size size = m_bar ? m_bar->sizeThatFits({width, NavigationBar::defaultHeight})
                      : Size{width, NavigationBar::defaultHeight};
    double y = statusStripHeight();
    // A hidden bar sits just above the view's top, so an animated hide slides it up out of sight.
    if (m_barHidden)
        y = -size.height;
    return {0, y, width, size.height};
}

Rect NavigationController::containerFrame() const {
    Rect bounds =
        isViewLoaded() ? const_cast<NavigationController*>(this)->view()->bounds() : Screen::bounds();
    double top = statusStripHeight();
    // With the bar shown, the container starts at the bar's bottom, e.g. 20 + 44 = 64; with it
    // hidden, at the status strip.
    if (!m_barHidden)
        top = barFrame().maxY();
    return {0, top, bounds.width(), bounds.height() - top};
}

void NavigationController::layoutContent() {
    if (!isViewLoaded() || !m_container)
        return;
    navigationBar()->setFrame(barFrame());
    m_container->setFrame(containerFrame());
    // During a transition the animation owns the screen frames, and finishTransition sets the
    // final one.
    if (!m_transition) {
        if (auto top = topViewController())
            top->view()->setFrame(m_container->bounds());
    }
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> controller, bool animated) {
    auto& stack = childViewControllers();
    // A null controller or one already in the stack is ignored.
    if (!controller || std::find(stack.begin(), stack.end(), controller) != stack.end())
        return;
    auto from = topViewController();
    addChildViewController(controller);
    transition(from, {}, true, animated);
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated) {
    auto& stack = childViewControllers();
    if (stack.size() < 2)
        return nullptr;
    // Popping one is popping to the screen just below the top, so popped holds a single
    // controller.
    auto popped = popToViewController(stack[stack.size() - 2], animated);
    return popped.empty() ? nullptr : popped.front();
}

std::vector<std::shared_ptr<ViewController>>
NavigationController::popToViewController(const std::shared_ptr<ViewController>& target, bool animated) {
    // A copy, because removeFromParentViewController changes the child list while the popped ones
    // are taken out.
    auto stack = childViewControllers();
    auto position = std::find(stack.begin(), stack.end(), target);
    // Nothing happens when the target is not in the stack or is already on top.
    if (position == stack.end() || position + 1 == stack.end())
        return {};
    // popped keeps stack order, bottom first, so its front is the screen just above the target.
    std::vector<std::shared_ptr<ViewController>> popped(position + 1, stack.end());
    auto from = topViewController();
    for (auto& controller : popped)
        controller->removeFromParentViewController();
    transition(from, popped, false, animated);
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(bool animated) {
    auto& stack = childViewControllers();
    if (stack.empty())
        return {};
    return popToViewController(stack.front(), animated);
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers,
                                              bool animated) {
    auto from = topViewController();
    auto former = childViewControllers();
    std::vector<std::shared_ptr<ViewController>> released;
    for (auto& controller : former) {
        if (std::find(controllers.begin(), controllers.end(), controller) == controllers.end())
            released.push_back(controller);
        // Every former child is removed, kept ones included, and re-added in the new order; only
        // those missing from the new list are released.
        controller->removeFromParentViewController();
    }
    for (auto& controller : controllers)
        addChildViewController(controller);
    auto to = topViewController();
    // Backward is chosen only when the new top was already in the stack: replacing [A, B] with [A]
    // goes back, with [A, C] forward. Animation also needs a former top that differs from the new
    // one.
    bool forward = !to || std::find(former.begin(), former.end(), to) == former.end();
    transition(from, released, forward, animated && from && from != to);
}

void NavigationController::transition(std::shared_ptr<ViewController> from,
                                      std::vector<std::shared_ptr<ViewController>> released, bool forward,
                                      bool animated) {
    // A pending transition is completed first, so its views reach their final places and its
    // released controllers are queued before the new one starts.
    finishTransition();
    auto to = topViewController();
    updateBarItems();
    // Without a view or with an unchanged top there is nothing to slide, but released controllers
    // still go at the end of the turn.
    if (!isViewLoaded() || from == to) {
        for (auto& controller : released)
            core::MainLoop::main().releaseAtEndOfTurn(controller);
        return;
    }
    // Appearance calls are sent only while this controller's view is in a window and not
    // disappeared.
    bool appearing = isViewInWindow() && appearance() != Appearance::Disappeared;
    Rect place = m_container->bounds();
    double width = place.width();
    std::shared_ptr<View> fromView = from && from->isViewLoaded() ? from->view() : nullptr;
    std::shared_ptr<View> toView = to ? to->view() : nullptr;
    if (toView) {
        // Animated, the new view starts one width to the right going forward or to the left going
        // back; width 320 puts it at x 320 or -320.
        toView->setFrame(animated ? place.offsetBy(forward ? width : -width, 0) : place);
        // Forward puts the new view above the old one, backward beneath it, so the screen in front
        // is the one moving over or away.
        if (fromView && fromView->superview() == m_container)
            forward ? m_container->insertSubviewAbove(toView, fromView)
                    : m_container->insertSubviewBelow(toView, fromView);
        else
            m_container->addSubview(toView);
    }
    // Each transition gets a new id, so the completion of an animation that a later transition
    // overtook does nothing.
    unsigned id = ++m_transitionCount;
    m_transition = Transition{id, from, to, std::move(released), appearing};
    if (appearing) {
        if (from)
            from->beginAppearanceTransition(false, animated);
        if (to)
            to->beginAppearanceTransition(true, animated);
    }
    if (!animated) {
        finishTransition();
        return;
    }
    std::weak_ptr<NavigationController> weakSelf = std::static_pointer_cast<NavigationController>(self());
    View::animate(
        transitionDuration, 0, AnimationCurve::EaseInOut,
        [&] {
            if (toView)
                toView->setFrame(place);
            if (fromView)
                fromView->setFrame(place.offsetBy(forward ? -width : width, 0));
        },
        [weakSelf, id](bool) {
            auto controller = weakSelf.lock();
            if (controller && controller->m_transition && controller->m_transition->id == id)
                controller->finishTransition();
        });
}

void NavigationController::finishTransition() {
    if (!m_transition)
        return;
    // The transition is moved out and cleared before any callback runs, so a callback that starts
    // another transition does not see this one.
    Transition done = std::move(*m_transition);
    m_transition.reset();
    // The old view is removed only if it was loaded and differs from the new top, so an unchanged
    // top keeps its view.
    if (done.from && done.from != done.to && done.from->isViewLoaded())
        done.from->view()->removeFromSuperview();
    if (done.to)
        done.to->view()->setFrame(m_container->bounds());
    if (done.appearing) {
        if (done.from)
            done.from->endAppearanceTransition();
        if (done.to)
            done.to->endAppearanceTransition();
    }
    for (auto& controller : done.released)
        core::MainLoop::main().releaseAtEndOfTurn(controller);
}

void NavigationController::updateBarItems() {
    std::vector<std::shared_ptr<NavigationItem>> items;
    // One item per child, in stack order, so the bar's top item belongs to the top screen.
    for (auto& controller : childViewControllers())
        items.push_back(controller->navigationItem());
    navigationBar()->setItems(std::move(items));
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated) {
    if (m_barHidden == hidden)
        return;
    m_barHidden = hidden;
    if (!isViewLoaded())
        return;
    auto bar = navigationBar();
    if (!animated) {
        bar->setHidden(hidden);
        layoutContent();
        return;
    }
    // The bar stays visible while it slides; the completion then applies m_barHidden as it stands,
    // so a later toggle decides the final state.
    bar->setHidden(false);
    std::weak_ptr<NavigationController> weakSelf = std::static_pointer_cast<NavigationController>(self());
    View::animate(
        barHideDuration, [this] { layoutContent(); },
        [weakSelf](bool) {
            if (auto controller = weakSelf.lock())
                controller->navigationBar()->setHidden(controller->m_barHidden);
        });
}

unsigned NavigationController::supportedInterfaceOrientations() const {
    auto top = topViewController();
    // The top screen decides the orientations; an empty stack falls back to the base class's rule.
    return top ? top->supportedInterfaceOrientations() : ViewController::supportedInterfaceOrientations();
}

std::vector<std::shared_ptr<ViewController>> NavigationController::childrenForAppearance() const {
    // While a transition runs no child is returned, as transition and finishTransition send the
    // from and to screens' appearance calls themselves.
    if (m_transition)
        return {};
    auto top = topViewController();
    if (!top)
        return {};
    return {top};
}

} // namespace ui
