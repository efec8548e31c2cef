/*
 * Recognizes a tap. It records where the touch began, fails once the touch drifts more than
 * allowableMovement, and on lift recognizes when the tap count reaches the number required. A
 * single tap landing on a Control other than the recognizer's own view fails, so the control
 * handles it.
 */
#include "platform/ui/TapGestureRecognizer.h"

#include "platform/ui/Control.h"

#include <cmath>

namespace ui {

void TapGestureRecognizer::touchesBegan(const Touch& touch) {
    GestureRecognizer::touchesBegan(touch);
    m_start = touch.locationInWindow;
}

void TapGestureRecognizer::touchesMoved(const Touch& touch) {
    GestureRecognizer::touchesMoved(touch);
    Point delta = touch.locationInWindow - m_start;
    // Straight-line distance: a move of 6 by 8 is exactly 10 and still counts as a tap.
    if (std::hypot(delta.x, delta.y) > allowableMovement)
        fail();
}

void TapGestureRecognizer::touchesEnded(const Touch& touch) {
    GestureRecognizer::touchesEnded(touch);
    // Too few taps leaves the state unchanged, neither recognized nor failed.
    if (touch.tapCount < m_tapsRequired)
        return;
    if (m_tapsRequired == 1 && touchIsOnControl(touch)) {
        fail();
        return;
    }
    setState(GestureState::Recognized);
}

bool TapGestureRecognizer::touchIsOnControl(const Touch& touch) const {
    auto hit = touch.view.lock();
    return hit && hit != view() && std::dynamic_pointer_cast<Control>(hit);
}

} // namespace ui
