/*
 * Slides a centre controller's view, held in m_centerContainer, to the right to reveal a left
 * drawer behind it. Opening and closing both go through slideCenterTo, which animates placeCenter
 * and clears m_animating in its completion. The final open side is recorded only in that
 * completion. A pan recognizer and a tap recognizer on the root view use this controller as
 * delegate, which decides by touch area and gesture masks whether they act. A finished pan goes to
 * finishPan, which picks openDrawerSide or closeDrawer.
 */
#include "platform/ui/DrawerController.h"

#include "platform/core/MainLoop.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace ui {

DrawerController::DrawerController(std::shared_ptr<ViewController> center,
                                   std::shared_ptr<ViewController> leftDrawer)
    : m_center(std::move(center)), m_left(std::move(leftDrawer)) {}

std::shared_ptr<DrawerController> DrawerController::me() {
    return std::static_pointer_cast<DrawerController>(self());
}

// An empty completion is skipped. Any other completion is posted, so it runs after the caller
// returns.
void DrawerController::post(Completion completion, bool finished) {
    if (completion)
        core::MainLoop::main().post([completion = std::move(completion), finished] { completion(finished); });
}

void DrawerController::setMaximumLeftDrawerWidth(double width) {
    m_maximumLeftDrawerWidth = width;
    // Only an open drawer moves the centre to the new width. A closed centre stays at 0.
    if (isViewLoaded() && m_openSide == DrawerSide::Left)
        placeCenter(width);
}

void DrawerController::loadView() {
    auto root = std::make_shared<View>(Screen::applicationFrame());
    setView(root);
    // The drawer slides this container rather than the child's own view. The container fills the
    // root.
    m_centerContainer = std::make_shared<View>(root->bounds());
    m_centerContainer->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    root->addSubview(m_centerContainer);

    auto delegate = std::static_pointer_cast<GestureRecognizerDelegate>(me());
    m_pan = std::make_shared<PanGestureRecognizer>();
    m_pan->addTarget(me(),
                     GestureRecognizer::Action::of<&DrawerController::handlePan>("panGestureCallback:"));
    m_pan->setDelegate(delegate);
    root->addGestureRecognizer(m_pan);
    m_tap = std::make_shared<TapGestureRecognizer>();
    m_tap->addTarget(me(),
                     GestureRecognizer::Action::of<&DrawerController::handleTap>("tapGestureCallback:"));
    m_tap->setDelegate(delegate);
    root->addGestureRecognizer(m_tap);
    installCenter();
}

void DrawerController::installCenter() {
    if (!m_center)
        return;
    addChildViewController(m_center);
    // Before loadView there is no container, and loadView calls installCenter again to place the
    // view.
    if (!m_centerContainer)
        return;
    auto centerView = m_center->view();
    centerView->setFrame(m_centerContainer->bounds());
    centerView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    m_centerContainer->addSubview(centerView);
}

std::vector<std::shared_ptr<ViewController>> DrawerController::childrenForAppearance() const {
    std::vector<std::shared_ptr<ViewController>> children;
    if (m_center)
        children.push_back(m_center);
    if (m_left && m_openSide == DrawerSide::Left)
        children.push_back(m_left);
    return children;
}

double DrawerController::visualState() const {
    // A zero or negative width would divide by zero, so the result is 0 instead.
    if (!m_centerContainer || m_maximumLeftDrawerWidth <= 0)
        return 0;
    // The presentation state gives the on-screen position mid-slide. For example, x 140 with width
    // 280 gives 0.5.
    double x = m_centerContainer->presentationState().frame.x();
    return std::clamp(x / m_maximumLeftDrawerWidth, 0.0, 1.0);
}

void DrawerController::toggleDrawerSide(DrawerSide side, bool animated, Completion completion) {
    if (m_openSide == DrawerSide::None)
        openDrawerSide(side, animated, std::move(completion));
    else
        closeDrawer(animated, std::move(completion));
}

void DrawerController::openDrawerSide(DrawerSide side, bool animated, Completion completion) {
    if (side == DrawerSide::None) {
        closeDrawer(animated, std::move(completion));
        return;
    }
    // Forces the view to load, so the container exists before sliding.
    view();
    if (m_animating || !m_left) {
        post(std::move(completion), false);
        return;
    }
    // The appearance transition begins only when going from closed to open.
    bool wasClosed = m_openSide == DrawerSide::None;
    if (wasClosed && isViewInWindow())
        m_left->beginAppearanceTransition(true, animated);
    showLeftView();
    auto keep = me();
    slideCenterTo(m_maximumLeftDrawerWidth, animated,
                  [keep, completion = std::move(completion)](bool finished) {
                      // openSide changes only once the slide ends, so during the slide it still
                      // reports the previous side.
                      keep->m_openSide = DrawerSide::Left;
                      keep->m_left->endAppearanceTransition();
                      if (completion)
                          completion(finished);
                  });
}

void DrawerController::closeDrawer(bool animated, Completion completion) {
    view();
    if (m_animating) {
        post(std::move(completion), false);
        return;
    }
    // Any side other than None was set by openDrawerSide, which needs m_left, so m_left is present
    // here.
    if (m_openSide != DrawerSide::None && isViewInWindow())
        m_left->beginAppearanceTransition(false, animated);
    auto keep = me();
    slideCenterTo(0, animated, [keep, completion = std::move(completion)](bool finished) {
        keep->m_openSide = DrawerSide::None;
        keep->m_centerContainer->setUserInteractionEnabled(true);
        // The drawer is removed only after the centre covers it again, and the centre's touches
        // are turned back on.
        keep->hideLeftView();
        if (keep->m_left)
            keep->m_left->endAppearanceTransition();
        if (completion)
            completion(finished);
    });
}

void DrawerController::setCenterViewController(std::shared_ptr<ViewController> center, bool closeAnimated,
                                               Completion completion) {
    // A null centre, or the same centre, skips the swap and only closes the drawer or posts the
    // completion.
    if (center && center != m_center) {
        bool inWindow = isViewInWindow();
        auto former = std::move(m_center);
        m_center = std::move(center);
        if (inWindow) {
            former->beginAppearanceTransition(false, false);
            m_center->beginAppearanceTransition(true, false);
        }
        if (former->isViewLoaded())
            former->view()->removeFromSuperview();
        former->removeFromParentViewController();
        installCenter();
        if (inWindow) {
            former->endAppearanceTransition();
            m_center->endAppearanceTransition();
        }
        // Keeps the former centre alive until the turn ends, for any of its code still on the
        // stack.
        core::MainLoop::main().releaseAtEndOfTurn(std::move(former));
    }
    if (m_openSide != DrawerSide::None)
        closeDrawer(closeAnimated, std::move(completion));
    else
        post(std::move(completion), true);
}

void DrawerController::showLeftView() {
    auto drawerView = m_left->view();
    Rect bounds = view()->bounds();
    drawerView->setFrame({0, 0, m_maximumLeftDrawerWidth, bounds.height()});
    drawerView->setAutoresizingMask(FlexibleHeight);
    if (!drawerView->superview()) {
        addChildViewController(m_left);
        // Index 0 puts the drawer behind the centre container. The child is added only the first
        // time.
        view()->insertSubview(drawerView, 0);
    }
}

void DrawerController::hideLeftView() {
    if (!m_left || !m_left->isViewLoaded())
        return;
    m_left->view()->removeFromSuperview();
    m_left->removeFromParentViewController();
}

void DrawerController::slideCenterTo(double x, bool animated, Completion finish) {
    double distance = std::abs(m_centerContainer->frame().x() - x);
    // The duration is the distance divided by 840, with a floor of 0.1. A 280-point slide takes
    // 0.33 s, and a 42-point slide is raised from 0.05 to 0.1. With no animation, or no distance,
    // the duration is 0.
    double duration =
        animated && distance > 0 ? std::max(distance / animationVelocity, minimumAnimationDuration) : 0;
    m_animating = true;
    // A tap on the moving centre reaches nothing beneath; closing gives the centre its touches back.
    m_centerContainer->setUserInteractionEnabled(false);
    auto keep = me();
    View::animate(
        duration, [&] { placeCenter(x); },
        [keep, finish = std::move(finish)](bool finished) {
            // Cleared before finish runs, so a completion that starts another slide is not refused
            // as busy.
            keep->m_animating = false;
            finish(finished);
        });
}

void DrawerController::placeCenter(double x) {
    // The centre keeps the full root size and only its x changes, so it slides partly off screen.
    Rect frame = view()->bounds();
    frame.origin.x = x;
    m_centerContainer->setFrame(frame);
}

bool DrawerController::isOnNavigationBar(Point point) {
    auto navigation = std::dynamic_pointer_cast<NavigationController>(m_center);
    if (!navigation || navigation->isNavigationBarHidden())
        return false;
    auto bar = navigation->navigationBar();
    if (!bar->window())
        return false;
    // Converts the bar's bounds into the root view's coordinates, where the touch point is.
    return bar->convertRectTo(bar->bounds(), view().get()).contains(point);
}

bool DrawerController::allows(TouchArea area, bool tap) const {
    if (m_openSide == DrawerSide::None) {
        // While the drawer is closed, taps never act and the drawer area cannot start an open.
        if (tap)
            return false;
        switch (area) {
        case TouchArea::NavigationBar:
            return m_openGestureMask & OpenDrawerGestureModePanningNavigationBar;
        case TouchArea::CenterView:
            return m_openGestureMask & OpenDrawerGestureModePanningCenterView;
        case TouchArea::Bezel:
            // The bezel is part of the centre, so either the bezel bit or the general centre-pan
            // bit allows it.
            return m_openGestureMask &
                   (OpenDrawerGestureModeBezelPanningCenterView | OpenDrawerGestureModePanningCenterView);
        case TouchArea::Drawer:
            return false;
        }
        return false;
    }
    switch (area) {
    case TouchArea::NavigationBar:
        return m_closeGestureMask &
               (tap ? CloseDrawerGestureModeTapNavigationBar : CloseDrawerGestureModePanningNavigationBar);
    case TouchArea::CenterView:
        return m_closeGestureMask &
               (tap ? CloseDrawerGestureModeTapCenterView : CloseDrawerGestureModePanningCenterView);
    case TouchArea::Bezel:
        // A tap on the bezel counts as a tap on the centre.
        return m_closeGestureMask & (tap ? CloseDrawerGestureModeTapCenterView
                                         : (CloseDrawerGestureModeBezelPanningCenterView |
                                            CloseDrawerGestureModePanningCenterView));
    case TouchArea::Drawer:
        return !tap && (m_closeGestureMask & CloseDrawerGestureModePanningDrawerView);
    }
    return false;
}

bool DrawerController::gestureRecognizerShouldReceiveTouch(GestureRecognizer& recognizer,
                                                           const Touch& touch) {
    if (m_animating || !m_left)
        return false;
    // The touch is given in window coordinates and is converted into the root view's coordinates.
    Point point = view()->convertPointFrom(touch.locationInWindow, nullptr);
    Rect center = m_centerContainer->frame();
    TouchArea area = TouchArea::Drawer;
    if (isOnNavigationBar(point))
        area = TouchArea::NavigationBar;
    else if (center.contains(point))
        area = point.x - center.x() <= bezelRange ? TouchArea::Bezel : TouchArea::CenterView;
    // Only the tap recognizer is judged as a tap. The pan recognizer is judged as a pan.
    return allows(area, &recognizer == m_tap.get());
}

bool DrawerController::gestureRecognizerShouldBegin(GestureRecognizer& recognizer) {
    if (&recognizer != m_pan.get())
        return true;
    // A mostly vertical drag belongs to the content (lists scroll), not to the drawer.
    Point moved = m_pan->translationIn(view().get());
    // When the horizontal and vertical distances are equal, the drag still counts as horizontal.
    return std::abs(moved.x) >= std::abs(moved.y);
}

void DrawerController::handlePan(std::shared_ptr<GestureRecognizer>) {
    switch (m_pan->state()) {
    case GestureState::Began:
        // Later positions are measured from where the centre stood when the pan began.
        m_panStartX = m_centerContainer->frame().x();
        showLeftView();
        break;
    case GestureState::Changed:
        placeCenter(panPosition());
        break;
    case GestureState::Ended:
        finishPan(panPosition(), m_pan->velocityIn(view().get()).x);
        break;
    case GestureState::Cancelled:
        // With zero velocity and the start position, finishPan snaps back to the state the pan
        // started from.
        finishPan(m_panStartX, 0);
        break;
    default:
        break;
    }
}

double DrawerController::panPosition() {
    // Start 280 with translation -100 gives 180. Translation +50 gives 330, which is clamped to
    // 280.
    double x = m_panStartX + m_pan->translationIn(view().get()).x;
    return std::clamp(x, 0.0, m_maximumLeftDrawerWidth);
}

void DrawerController::finishPan(double x, double velocity) {
    // A fling of at least 840 points per second decides by its direction. Otherwise the position
    // decides, so x 150 against width 280 opens because 150 ≥ 140.
    bool flung = std::abs(velocity) >= animationVelocity;
    bool open = flung ? velocity > 0 : x >= m_maximumLeftDrawerWidth / 2;
    if (open)
        openDrawerSide(DrawerSide::Left, true);
    else
        closeDrawer(true);
}

void DrawerController::handleTap(std::shared_ptr<GestureRecognizer>) {
    // Only a recognized tap closes the drawer. Other tap states are ignored.
    if (m_tap->state() == GestureState::Recognized)
        closeDrawer(true);
}

} // namespace ui
