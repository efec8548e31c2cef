/*
 * Turns touches into control events for registered targets. Each touch callback updates the
 * tracking, inside and highlighted flags, then passes an event mask to
 * sendActionsForControlEvents. That method sends to each target whose mask overlaps, either
 * directly through its weak pointer or up the responder chain. The state setters call
 * stateDidChange only on a real change.
 */
#include "platform/ui/Control.h"

#include <algorithm>

namespace ui {

void Control::setEnabled(bool enabled) {
    // Returning early keeps stateDidChange, and the redraw it asks for, from firing when nothing
    // changed.
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    stateDidChange();
}

void Control::setSelected(bool selected) {
    if (m_selected == selected)
        return;
    m_selected = selected;
    stateDidChange();
}

void Control::setHighlighted(bool highlighted) {
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    stateDidChange();
}

unsigned Control::state() const {
    // Normal is zero, so a highlighted, disabled control reports 1 | 2 = 3.
    unsigned state = StateNormal;
    if (m_highlighted)
        state |= StateHighlighted;
    if (!m_enabled)
        state |= StateDisabled;
    if (m_selected)
        state |= StateSelected;
    return state;
}

void Control::addTarget(const std::shared_ptr<core::Object>& target, Action action, unsigned events) {
    for (auto& existing : m_targets) {
        // The viaResponderChain test stops a direct entry whose object has expired, which locks to
        // null, from merging with a null-target chain entry. A match only gains the new event
        // bits.
        if (existing.object.lock() == target && existing.viaResponderChain == !target &&
            existing.action == action) {
            existing.events |= events;
            return;
        }
    }
    m_targets.push_back({target, !target, std::move(action), events});
}

void Control::removeTarget(const core::Object* target, const Action& action, unsigned events) {
    for (auto& existing : m_targets) {
        if (existing.object.lock().get() == target && (action.isEmpty() || existing.action == action))
            existing.events &= ~events;
    }
    // Each matching entry loses just the given bits and is dropped once none remain. An empty
    // action matches every action.
    std::erase_if(m_targets, [](const Target& existing) { return existing.events == 0; });
}

void Control::sendActionsForControlEvents(unsigned events) {
    // Holds the control alive and loops over a copy, so an action may release the control or
    // change the target list.
    auto keep = self();
    for (auto& target : std::vector(m_targets)) {
        if (target.events & events)
            sendAction(target);
    }
}

void Control::sendAction(const Target& target) {
    auto sender = std::static_pointer_cast<Control>(self());
    if (!target.viaResponderChain) {
        if (auto object = target.object.lock())
            target.action.perform(*object, sender);
        return;
    }
    // Starts at the next responder, not the control itself, and stops at the first one that
    // performs the action.
    for (auto responder = nextResponder(); responder; responder = responder->nextResponder()) {
        if (target.action.perform(*responder, sender))
            return;
    }
}

bool Control::isInsideTrackingArea(const Touch& touch) const {
    // The slop widens the bounds by 70 on each side. A 100 by 44 control at the origin accepts x
    // from -70 to 170.
    return bounds().insetBy(-touchSlop, -touchSlop).contains(touch.locationIn(this));
}

void Control::touchesBegan(const Touch& touch, const Event&) {
    if (!m_enabled)
        return;
    m_tracking = true;
    m_touchInside = true;
    setHighlighted(true);
    sendActionsForControlEvents(touch.tapCount > 1 ? (TouchDown | TouchDownRepeat) : TouchDown);
}

void Control::touchesMoved(const Touch& touch, const Event&) {
    if (!m_tracking)
        return;
    bool wasInside = m_touchInside;
    m_touchInside = isInsideTrackingArea(touch);
    setHighlighted(m_touchInside);
    unsigned events = m_touchInside ? TouchDragInside : TouchDragOutside;
    if (wasInside != m_touchInside)
        events |= m_touchInside ? TouchDragEnter : TouchDragExit;
    sendActionsForControlEvents(events);
}

void Control::touchesEnded(const Touch& touch, const Event&) {
    if (!m_tracking)
        return;
    m_tracking = false;
    m_touchInside = isInsideTrackingArea(touch);
    setHighlighted(false);
    sendActionsForControlEvents(m_touchInside ? TouchUpInside : TouchUpOutside);
}

void Control::touchesCancelled(const Touch&, const Event&) {
    if (!m_tracking)
        return;
    m_tracking = false;
    setHighlighted(false);
    sendActionsForControlEvents(TouchCancel);
}

} // namespace ui
