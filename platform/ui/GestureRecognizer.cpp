/*
 * Tracks one touch sequence for its view: the window feeds touches through the touches methods,
 * subclasses move the state with setState(), and each reported state change calls every live
 * target's action with this recognizer. The delegate, or a claiming view on the touch's superview
 * chain, can turn a beginning into failure; reset() returns to Possible for the next sequence.
 */
#include "platform/ui/GestureRecognizer.h"

#include "platform/ui/View.h"

#include <algorithm>

namespace ui {

void GestureRecognizer::addTarget(const std::shared_ptr<core::Object>& target, Action action) {
    bool known = std::any_of(m_targets.begin(), m_targets.end(), [&](const Target& existing) {
        // An expired target locks to null, so it matches only a null target.
        return existing.object.lock() == target && existing.action == action;
    });
    if (!known)
        m_targets.push_back({target, std::move(action)});
}

void GestureRecognizer::removeTarget(const core::Object* target) {
    std::erase_if(m_targets, [&](const Target& existing) { return existing.object.lock().get() == target; });
}

Point GestureRecognizer::locationIn(const View* target) const {
    // m_lastLocation is in window coordinates; a null view gets it unconverted.
    return target ? target->convertPointFrom(m_lastLocation, nullptr) : m_lastLocation;
}

bool GestureRecognizer::shouldReceive(const Touch& touch) {
    auto delegate = m_delegate.lock();
    return !delegate || delegate->gestureRecognizerShouldReceiveTouch(*this, touch);
}

void GestureRecognizer::touchesBegan(const Touch& touch) {
    m_lastLocation = touch.locationInWindow;
    m_touchView = touch.view;
}

void GestureRecognizer::touchesMoved(const Touch& touch) {
    m_lastLocation = touch.locationInWindow;
}

void GestureRecognizer::touchesEnded(const Touch& touch) {
    m_lastLocation = touch.locationInWindow;
}

void GestureRecognizer::touchesCancelled(const Touch& touch) {
    m_lastLocation = touch.locationInWindow;
    // A gesture already reported to the targets hears the cancellation; one that never began fails
    // silently.
    if (m_state == GestureState::Began || m_state == GestureState::Changed)
        setState(GestureState::Cancelled);
    else
        m_state = GestureState::Failed;
}

bool GestureRecognizer::hasRecognized() const {
    return m_state == GestureState::Began || m_state == GestureState::Changed ||
           m_state == GestureState::Ended;
}

bool GestureRecognizer::isFinished() const {
    return m_state == GestureState::Ended || m_state == GestureState::Cancelled ||
           m_state == GestureState::Failed;
}

void GestureRecognizer::reset() {
    m_state = GestureState::Possible;
}

bool GestureRecognizer::isTouchClaimedByAnotherView() const {
    auto own = m_view.lock();
    // Walks from the touched view up the superview chain, skipping the recognizer's own view.
    for (auto view = m_touchView.lock(); view; view = view->superview()) {
        if (view != own && view->claimsTouch())
            return true;
    }
    return false;
}

void GestureRecognizer::setState(GestureState state) {
    if (state == GestureState::Began && isTouchClaimedByAnotherView()) {
        m_state = GestureState::Failed;
        return;
    }
    // Ended straight from Possible is a gesture recognised in one step, so the delegate is asked
    // then as well, just as for Began.
    if (state == GestureState::Began || (state == GestureState::Ended && m_state == GestureState::Possible)) {
        auto delegate = m_delegate.lock();
        if (delegate && !delegate->gestureRecognizerShouldBegin(*this)) {
            m_state = GestureState::Failed;
            return;
        }
    }
    m_state = state;
    if (state == GestureState::Failed || state == GestureState::Possible)
        return;
    auto self = std::static_pointer_cast<GestureRecognizer>(shared_from_this());
    // Iterates a copy so an action may add or remove targets; shared_from_this requires the
    // recognizer to be owned by a shared_ptr.
    for (auto& target : std::vector(m_targets)) {
        if (auto object = target.object.lock())
            target.action.perform(*object, self);
    }
}

} // namespace ui
