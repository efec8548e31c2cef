/*
 * Builds a controller's view lazily and keeps the view, the tree of parent and child controllers
 * and the modal presentation links in step. view() loads on first access through loadView, which
 * tries the layout given by layoutName and otherwise falls back to a plain view the size of the
 * application frame, then calls viewDidLoad. Presenting walks up to the root controller, adds the
 * presented view to that controller's window and slides it up from below. Dismissing slides it
 * back down and removes it. Both drive paired begin/end appearance transitions on presenter and
 * presented, which cascade to the children given by childrenForAppearance.
 */
#include "platform/ui/ViewController.h"

#include "platform/core/Log.h"
#include "platform/core/MainLoop.h"
#include "platform/ui/Layout.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace ui {

namespace {

constexpr double modalTransitionDuration = 0.35;

} // namespace

ViewController::~ViewController() = default;

// shared_from_this gives a const pointer in this const method, and the casts turn it back into a
// mutable ViewController pointer; the controller must already be owned by a std::shared_ptr.
std::shared_ptr<ViewController> ViewController::self() const {
    return std::const_pointer_cast<ViewController>(
        std::static_pointer_cast<const ViewController>(shared_from_this()));
}

std::shared_ptr<View> ViewController::view() {
    // loadView may be overridden to set nothing, so a plain view stands in and view() never
    // returns null; viewDidLoad runs only once a view exists.
    if (!m_view) {
        loadView();
        if (!m_view)
            setView(std::make_shared<View>(Screen::applicationFrame()));
        viewDidLoad();
    }
    return m_view;
}

void ViewController::loadView() {
    auto name = layoutName();
    if (Layout::exists(name)) {
        // The layout gets this controller as its owner; only the first top-level view is kept, and
        // an empty result falls through to the plain view.
        auto views = Layout::load(name, self());
        if (!views.empty()) {
            setView(views.front());
            return;
        }
    }
    setView(std::make_shared<View>(Screen::applicationFrame()));
}

void ViewController::setView(std::shared_ptr<View> view) {
    // Clearing the old view's back link first means a replaced view no longer reports this
    // controller as its viewController().
    if (m_view)
        m_view->m_viewController.reset();
    m_view = std::move(view);
    if (m_view)
        m_view->m_viewController = self();
}

void ViewController::setTitle(std::string title) {
    m_title = title;
    navigationItem()->setTitle(std::move(title));
}

std::shared_ptr<NavigationItem> ViewController::navigationItem() {
    if (!m_navigationItem) {
        m_navigationItem = std::make_shared<NavigationItem>();
        m_navigationItem->setTitle(m_title);
    }
    return m_navigationItem;
}

void ViewController::addChildViewController(std::shared_ptr<ViewController> child) {
    // Adding a child that is already here does nothing; otherwise it is first taken from any
    // earlier parent, so a controller is in one children list at most. willMove sees the new
    // parent before the link is set.
    if (!child || child->parentViewController().get() == this)
        return;
    child->removeFromParentViewController();
    auto me = self();
    child->willMoveToParentViewController(me);
    child->m_parent = me;
    m_children.push_back(std::move(child));
}

void ViewController::removeFromParentViewController() {
    auto parent = parentViewController();
    if (!parent)
        return;
    // keep holds a strong reference, because erasing from the parent's list can drop the last
    // owner before m_parent is reset and the callback runs.
    auto keep = self();
    auto& siblings = parent->m_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), keep), siblings.end());
    m_parent.reset();
    didMoveToParentViewController(nullptr);
}

std::shared_ptr<NavigationController> ViewController::navigationController() const {
    // The walk starts at this controller, so a navigation controller finds itself.
    for (auto controller = self(); controller; controller = controller->parentViewController()) {
        if (auto navigation = std::dynamic_pointer_cast<NavigationController>(controller))
            return navigation;
    }
    return nullptr;
}

void ViewController::presentViewController(std::shared_ptr<ViewController> controller, bool animated,
                                           std::function<void()> completion) {
    auto presenter = self();
    // Presentation always happens from the root of the containment tree, so a child's request
    // fills its topmost ancestor's m_presented, and that root presents one controller at a time.
    while (presenter->parentViewController())
        presenter = presenter->parentViewController();
    auto window = presenter->responderWindow();
    if (!controller || !window || presenter->m_presented) {
        core::Log::line("ui: cannot present " +
                        (controller ? controller->className() : std::string("nothing")) + " from " +
                        className());
        return;
    }
    presenter->m_presented = controller;
    controller->m_presenting = presenter;
    auto view = controller->view();
    Rect target = window->bounds();
    // When animated the view starts one window height below its place: for bounds of 320x480 it
    // starts at y 480 and slides to y 0.
    view->setFrame(animated ? target.offsetBy(0, target.height()) : target);
    presenter->beginAppearanceTransition(false, animated);
    controller->beginAppearanceTransition(true, animated);
    window->addSubview(view);
    // presenter and controller are captured strongly, so both outlive the animation even if
    // dismissed meanwhile.
    auto finish = [presenter, controller, completion = std::move(completion)](bool) {
        presenter->endAppearanceTransition();
        controller->endAppearanceTransition();
        if (completion)
            completion();
    };
    // A duration of 0 still goes through animate, so finish runs by the same path; the block
    // captures view and target by reference, which holds because the model value changes inside
    // animate.
    View::animate(
        animated ? modalTransitionDuration : 0, [&] { view->setFrame(target); }, std::move(finish));
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion) {
    // With nothing presented, the call goes on to this controller's presenter, so a presented
    // controller can dismiss itself; with neither, nothing happens and the completion is not run.
    if (!m_presented) {
        if (auto presenter = presentingViewController())
            presenter->dismissViewController(animated, std::move(completion));
        return;
    }
    auto presenter = self();
    // Moving m_presented out empties the presenter's slot at once, so a new presentation can begin
    // before the slide down ends.
    auto controller = std::move(m_presented);
    controller->m_presenting.reset();
    auto view = controller->view();
    controller->beginAppearanceTransition(false, animated);
    presenter->beginAppearanceTransition(true, animated);
    // The slide moves the view down by its own height from where it is; when not animated, the
    // block changes nothing and finish just removes the view.
    Rect target = view->frame();
    auto finish = [presenter, controller, view, completion = std::move(completion)](bool) {
        view->removeFromSuperview();
        controller->endAppearanceTransition();
        presenter->endAppearanceTransition();
        core::MainLoop::main().releaseAtEndOfTurn(controller);
        if (completion)
            completion();
    };
    View::animate(
        animated ? modalTransitionDuration : 0,
        [&] {
            if (animated)
                view->setFrame(target.offsetBy(0, target.height()));
        },
        std::move(finish));
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    // A second begin in the same direction is ignored, so viewWillAppear or viewWillDisappear is
    // not sent twice; a begin in the other direction switches a pending transition.
    if (appearing && (m_appearance == Appearance::Appeared || m_appearance == Appearance::Appearing))
        return;
    if (!appearing && (m_appearance == Appearance::Disappeared || m_appearance == Appearance::Disappearing))
        return;
    // Forces the view to load before the will callbacks, so overrides can use it.
    view();
    // keep holds this controller alive while callbacks run, since they may remove it from its
    // owners.
    auto keep = self();
    m_appearanceAnimated = animated;
    m_appearance = appearing ? Appearance::Appearing : Appearance::Disappearing;
    if (appearing)
        viewWillAppear(animated);
    else
        viewWillDisappear(animated);
    for (auto& child : childrenForAppearance())
        child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition() {
    // An end with no pending begin does nothing, so a did callback only follows its will.
    if (m_appearance != Appearance::Appearing && m_appearance != Appearance::Disappearing)
        return;
    auto keep = self();
    bool appearing = m_appearance == Appearance::Appearing;
    // The did callback gets the animated flag recorded by the matching begin.
    m_appearance = appearing ? Appearance::Appeared : Appearance::Disappeared;
    if (appearing)
        viewDidAppear(m_appearanceAnimated);
    else
        viewDidDisappear(m_appearanceAnimated);
    for (auto& child : childrenForAppearance())
        child->endAppearanceTransition();
}

std::shared_ptr<Responder> ViewController::nextResponder() const {
    // The view's superview comes before the parent controller, so events climb the view tree
    // first.
    if (m_view && m_view->superview())
        return m_view->superview();
    return parentViewController();
}

std::shared_ptr<Window> ViewController::responderWindow() const {
    return m_view ? m_view->window() : nullptr;
}

} // namespace ui
