/*
 * Tracks one touch in window coordinates: its start, its latest point, a translation origin that
 * setTranslation can move, and the velocity of the last move. The gesture stays Possible until the
 * touch is hysteresis points from its start, then reports Began, then Changed on each move;
 * lifting earlier fails it.
 */
#include "platform/ui/PanGestureRecognizer.h"

#include "platform/ui/View.h"

#include <cmath>

namespace ui {

Point PanGestureRecognizer::translationIn(const View*) const {
    return m_current - m_translationOrigin;
}

void PanGestureRecognizer::setTranslation(Point translation, const View*) {
    // Example: at current (50,40), setTranslation({0,0}) moves the origin to (50,40), so
    // translation counts from there.
    m_translationOrigin = m_current - translation;
}

Point PanGestureRecognizer::velocityIn(const View*) const {
    return m_velocity;
}

Point PanGestureRecognizer::startLocationIn(const View* target) const {
    return target ? target->convertPointFrom(m_start, nullptr) : m_start;
}

void PanGestureRecognizer::touchesBegan(const Touch& touch) {
    GestureRecognizer::touchesBegan(touch);
    m_start = m_current = m_translationOrigin = touch.locationInWindow;
    m_velocity = {};
    m_lastTimestamp = touch.timestamp;
}

void PanGestureRecognizer::touchesMoved(const Touch& touch) {
    GestureRecognizer::touchesMoved(touch);
    double elapsed = touch.timestamp - m_lastTimestamp;
    Point step = touch.locationInWindow - m_current;
    // Two moves with the same timestamp would divide by zero, so the former velocity is kept.
    if (elapsed > 0)
        m_velocity = {step.x / elapsed, step.y / elapsed};
    m_current = touch.locationInWindow;
    m_lastTimestamp = touch.timestamp;
    if (state() == GestureState::Possible) {
        Point moved = m_current - m_start;
        // Example: a move to (6,8) from the start is exactly 10 away and begins; that move does
        // not also report Changed.
        if (std::hypot(moved.x, moved.y) >= hysteresis)
            setState(GestureState::Began);
        return;
    }
    setState(GestureState::Changed);
}

void PanGestureRecognizer::touchesEnded(const Touch& touch) {
    GestureRecognizer::touchesEnded(touch);
    if (state() == GestureState::Possible)
        fail();
    else
        setState(GestureState::Ended);
}

void PanGestureRecognizer::reset() {
    GestureRecognizer::reset();
    // Only velocity is cleared; the points are set afresh by the next touchesBegan.
    m_velocity = {};
}

} // namespace ui
