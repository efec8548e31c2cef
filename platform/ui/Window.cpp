/*
 * Implements the window's root controller swaps, key window tracking, typing forwarding, overlay
 * upkeep and single-finger touch delivery. A touch enters through sendTouch, which refreshes the
 * overlays first. On a began, beginTouch fixes the hit view and the recognizers for the touch's
 * whole life. Each phase then goes through deliver, which updates m_touch and passes a snapshot to
 * the recognizers, then possibly cancels the view's touch, then hands it to the hit view. Overlays
 * get the window as superview without joining its subviews, and hitTest asks them, topmost first,
 * before the tree.
 */
#include "platform/ui/Window.h"

#include "platform/ui/AlertLayer.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/KeyboardView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/ViewController.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// Two begans belong to one tap sequence when the second comes within 0.35 seconds and 10 points of
// the one before it (see tapCountFor).
constexpr double multipleTapInterval = 0.35;
constexpr double multipleTapDistance = 10;

// A single weak slot shared by all windows, so a destroyed window stops being key without being
// kept alive by it.
std::weak_ptr<Window>& keyWindowSlot() {
    static std::weak_ptr<Window> window;
    return window;
}

} // namespace

Window::Window() : View(Screen::bounds()) {}

Window::Window(Rect frame) : View(frame) {}

Window::~Window() = default;

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
    if (controller == m_rootViewController)
        return;
    // The new controller is stored before the former one's view leaves, so rootViewController
    // already returns the new one during those callbacks.
    auto former = std::move(m_rootViewController);
    m_rootViewController = std::move(controller);
    if (former) {
        // Disappearance callbacks wrap the removal only while the window is visible; swaps on a
        // hidden window send no appearance calls.
        if (m_visible)
            former->beginAppearanceTransition(false, false);
        former->view()->removeFromSuperview();
        if (m_visible)
            former->endAppearanceTransition();
    }
    if (!m_rootViewController)
        return;
    auto view = m_rootViewController->view();
    // Sized to the window before insertion, so the view already fills it when it appears.
    view->setFrame(bounds());
    if (m_visible)
        m_rootViewController->beginAppearanceTransition(true, false);
    // Index 0 keeps the root view beneath every other subview.
    insertSubview(view, 0);
    if (m_visible)
        m_rootViewController->endAppearanceTransition();
}

void Window::makeKeyAndVisible() {
    // The window becomes key and unhidden on every call, but the appearance callbacks run only on
    // the first call, guarded by m_visible.
    keyWindowSlot() = std::static_pointer_cast<Window>(self());
    setHidden(false);
    if (m_visible)
        return;
    m_visible = true;
    if (m_rootViewController) {
        m_rootViewController->beginAppearanceTransition(true, false);
        m_rootViewController->endAppearanceTransition();
    }
}

bool Window::isKeyWindow() const {
    return keyWindowSlot().lock().get() == this;
}

std::shared_ptr<Window> Window::keyWindow() {
    return keyWindowSlot().lock();
}

std::shared_ptr<KeyInput> Window::typingTarget() {
    // While any sheet or alert is up, typing reaches nobody, even when the first responder takes
    // text.
    if (topModalView())
        return nullptr;
    // Null when the first responder is gone or takes no key input; the typing methods below then
    // drop the call.
    return std::dynamic_pointer_cast<KeyInput>(firstResponder());
}

void Window::insertText(const std::string& text) {
    if (auto input = typingTarget())
        input->insertText(text);
}

void Window::setMarkedText(const std::string& text, size_t cursor) {
    if (auto input = typingTarget())
        input->setMarkedText(text, cursor);
}

void Window::deleteBackward() {
    if (auto input = typingTarget())
        input->deleteBackward();
}

void Window::pressReturn() {
    if (auto input = typingTarget())
        input->pressReturn();
}

void Window::pressKey(EditingKey key, bool extendingSelection) {
    if (auto input = typingTarget())
        input->pressKey(key, extendingSelection);
}

void Window::presentModalView(const std::shared_ptr<View>& view) {
    // A null view or one already presented is ignored, so a view never appears twice in the modal
    // stack.
    if (!view || std::ranges::find(m_sheets, view) != m_sheets.end())
        return;
    view->setFrame(bounds());
    // m_sheets keeps presentation order, which is the order modalViews returns, with the newest on
    // top.
    attachOverlay(view);
    m_sheets.push_back(view);
}

// An overlay has the window as its superview without being one of its subviews.
void Window::attachOverlay(const std::shared_ptr<View>& view) {
    // Already attached means nothing to do, which lets updateOverlays call this on every refresh.
    if (view->superview().get() == this)
        return;
    auto me = std::static_pointer_cast<Window>(self());
    // The view leaves any former superview first, then gets the usual move notifications, but the
    // window's subview list never gains it.
    view->removeFromSuperview();
    view->willMoveToSuperview(me);
    view->m_superview = me;
    view->moveToWindow(me);
    view->didMoveToSuperview();
}

void Window::willRemoveSubview(const std::shared_ptr<View>& view) {
    // Removing a presented sheet drops it from the modal stack; for any other subview the erase
    // finds nothing.
    std::erase(m_sheets, view);
}

void Window::updateOverlays() {
    // The keyboard view is made once and reused; a hidden keyboard detaches it but keeps the
    // object.
    if (m_keyboard.isVisible()) {
        if (!m_keyboardView)
            m_keyboardView = std::make_shared<KeyboardView>(m_keyboard.frame());
        m_keyboardView->setFrame(m_keyboard.frame());
        attachOverlay(m_keyboardView);
    } else if (m_keyboardView) {
        m_keyboardView->removeFromSuperview();
    }
    auto alerts = AlertView::visibleAlerts();
    // The alert layer is handled the same way, and is laid out at once so hit tests see its
    // current frames.
    if (!alerts.empty()) {
        if (!m_alertLayer)
            m_alertLayer = std::make_shared<AlertLayer>();
        m_alertLayer->setFrame(bounds());
        m_alertLayer->showAlerts(alerts);
        m_alertLayer->layoutIfNeeded();
        attachOverlay(m_alertLayer);
    } else if (m_alertLayer) {
        m_alertLayer->removeFromSuperview();
    }
}

std::shared_ptr<KeyboardView> Window::keyboardOverlay() {
    updateOverlays();
    // The keyboard view counts only while attached, so a hidden keyboard yields null even though
    // the object lives.
    return m_keyboardView && m_keyboardView->superview().get() == this ? m_keyboardView : nullptr;
}

std::shared_ptr<AlertLayer> Window::alertLayer() {
    updateOverlays();
    return m_alertLayer && m_alertLayer->superview().get() == this ? m_alertLayer : nullptr;
}

std::vector<std::shared_ptr<View>> Window::modalViews() {
    // The alert layer goes after the sheets, so it is above every sheet.
    auto views = m_sheets;
    if (auto alerts = alertLayer())
        views.push_back(alerts);
    return views;
}

std::shared_ptr<View> Window::topModalView() {
    auto views = modalViews();
    return views.empty() ? nullptr : views.back();
}

std::shared_ptr<View> Window::hitTest(Point point, const Event& event) {
    if (isHidden() || !isUserInteractionEnabled() || !pointInside(point, event))
        return nullptr;
    // With the keyboard inserted first, the order is keyboard, sheets, alert layer; walking it
    // backwards asks the alert layer first and the keyboard last.
    auto covers = modalViews();
    if (auto keys = keyboardOverlay())
        covers.insert(covers.begin(), keys);
    for (auto cover = covers.rbegin(); cover != covers.rend(); ++cover) {
        if (auto hit = (*cover)->hitTest((*cover)->convertPointFrom(point, nullptr), event))
            return hit;
    }
    // The ordinary tree gets the point only when no overlay claims it.
    return View::hitTest(point, event);
}

bool Window::sendWheel(Point location, Point notches, double timestamp) {
    // Starting at the hit view and climbing through superviews, the first view that scrolls ends
    // the search.
    for (auto view = hitTest(location, Event{timestamp}); view; view = view->superview()) {
        if (view->scrollByWheel(notches))
            return true;
    }
    return false;
}

void Window::sendTouch(TouchPhase phase, Point location, double timestamp) {
    updateOverlays();
    if (phase == TouchPhase::Began) {
        // A new began while a touch is live first ends the old touch, cancelled at its last
        // location.
        if (m_touch)
            deliver(TouchPhase::Cancelled, m_touch->locationInWindow, timestamp);
        beginTouch(location, timestamp);
    } else if (m_touch && phase != TouchPhase::Cancelled && topModalView() != m_touchModalView.lock()) {
        // A modal view came over the finger's screen, or went: its touch ends there.
        return deliver(TouchPhase::Cancelled, m_touch->locationInWindow, timestamp);
    }
    // A moved, ended or cancelled with no live touch reaches deliver, which returns at once.
    deliver(phase, location, timestamp);
}

void Window::deliver(TouchPhase phase, Point location, double timestamp) {
    // Phases that come without a began are dropped.
    if (!m_touch)
        return;
    Touch& touch = *m_touch;
    touch.phase = phase;
    // A began keeps the location and timestamp beginTouch set, with the previous location equal to
    // the current one.
    if (phase != TouchPhase::Began) {
        touch.previousLocationInWindow = touch.locationInWindow;
        touch.locationInWindow = location;
        touch.timestamp = timestamp;
    }
    // Recognizers go first, so one that recognizes on this very phase can cancel the view's touch
    // before the view sees the phase.
    Touch current = touch;
    deliverToRecognizers(current);
    cancelViewTouchesIfRecognized(current);
    deliverToView(current);
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled)
        endTouch();
}

void Window::beginTouch(Point location, double timestamp) {
    // The hit view and top modal view are fixed for the touch's life; sendTouch later compares
    // against m_touchModalView.
    m_touchView = hitTest(location, Event{timestamp});
    m_touchModalView = topModalView();
    m_viewTouchCancelled = false;
    Touch touch;
    touch.locationInWindow = location;
    touch.previousLocationInWindow = location;
    touch.timestamp = timestamp;
    touch.tapCount = tapCountFor(location, timestamp);
    touch.view = m_touchView;
    m_touch = touch;
    m_touchRecognizers.clear();
    // Recognizers are gathered from the hit view outward, the nearest view's first, keeping only
    // enabled ones that accept this touch.
    for (auto view = m_touchView; view; view = view->superview()) {
        for (auto& recognizer : view->gestureRecognizers()) {
            if (recognizer->isEnabled() && recognizer->shouldReceive(touch))
                m_touchRecognizers.push_back(recognizer);
        }
    }
}

int Window::tapCountFor(Point location, double timestamp) {
    // Example: the last began at (100,100) at t=1.0 with count 1; a began at (106,108) at t=1.3 is
    // 10 away and 0.3 later, so the count becomes 2. At t=1.4 the gap is 0.4, so it resets to 1.
    // The very first began has no last location, so it is 1.
    bool near = m_lastTapLocation && std::hypot(location.x - m_lastTapLocation->x,
                                                location.y - m_lastTapLocation->y) <= multipleTapDistance;
    bool soon = timestamp - m_lastTapTime <= multipleTapInterval;
    m_lastTapCount = near && soon ? m_lastTapCount + 1 : 1;
    m_lastTapLocation = location;
    m_lastTapTime = timestamp;
    return m_lastTapCount;
}

void Window::deliverToRecognizers(const Touch& touch) {
    // The loop walks a copy of the list, so a recognizer callback that alters m_touchRecognizers
    // does not disturb it.
    for (auto& recognizer : std::vector(m_touchRecognizers)) {
        if (recognizer->isFinished())
            continue;
        switch (touch.phase) {
        case TouchPhase::Began:
            recognizer->touchesBegan(touch);
            break;
        case TouchPhase::Moved:
            recognizer->touchesMoved(touch);
            break;
        case TouchPhase::Ended:
            recognizer->touchesEnded(touch);
            break;
        case TouchPhase::Cancelled:
            recognizer->touchesCancelled(touch);
            break;
        }
        if (recognizer->hasRecognized()) {
            // One gesture at a time: the others give up.
            for (auto& other : m_touchRecognizers) {
                if (other != recognizer && other->state() == GestureState::Possible)
                    other->fail();
            }
        }
    }
}

void Window::cancelViewTouchesIfRecognized(const Touch& touch) {
    // The view's touch is cancelled at most once; the flag also keeps deliverToView from sending
    // it later phases.
    if (m_viewTouchCancelled || !m_touchView)
        return;
    for (auto& recognizer : m_touchRecognizers) {
        if (recognizer->hasRecognized() && recognizer->cancelsTouchesInView()) {
            m_viewTouchCancelled = true;
            Touch cancelled = touch;
            cancelled.phase = TouchPhase::Cancelled;
            m_touchView->touchesCancelled(cancelled, Event{touch.timestamp});
            return;
        }
    }
}

void Window::deliverToView(const Touch& touch) {
    // After a cancellation the view gets nothing more for this touch, including its ended.
    if (m_viewTouchCancelled || !m_touchView)
        return;
    Event event{touch.timestamp};
    auto view = m_touchView;
    switch (touch.phase) {
    case TouchPhase::Began:
        view->touchesBegan(touch, event);
        break;
    case TouchPhase::Moved:
        view->touchesMoved(touch, event);
        break;
    case TouchPhase::Ended:
        view->touchesEnded(touch, event);
        break;
    case TouchPhase::Cancelled:
        view->touchesCancelled(touch, event);
        break;
    }
}

void Window::endTouch() {
    // Every collected recognizer is reset, failed ones included, so each starts fresh on the next
    // touch.
    for (auto& recognizer : m_touchRecognizers)
        recognizer->reset();
    m_touchRecognizers.clear();
    m_touchView.reset();
    m_touch.reset();
}

} // namespace ui
