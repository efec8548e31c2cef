/*
 * Keeps the keyboard's visibility and frame and announces each change: show and hide post the
 * will-notification at once and schedule the did-notification after animationDuration. HandOver
 * objects count open hand-overs; a hide during one is only marked pending and runs when the last
 * HandOver is destroyed, unless a show clears it first.
 */
#include "platform/ui/Keyboard.h"

#include "platform/core/NotificationCenter.h"

namespace ui {

Keyboard::HandOver::HandOver(Keyboard& keyboard) : m_keyboard(keyboard) {
    ++m_keyboard.m_handOvers;
}

Keyboard::HandOver::~HandOver() {
    if (--m_keyboard.m_handOvers == 0 && m_keyboard.m_hidePending)
        m_keyboard.hide();
}

Rect Keyboard::frameIn(Size windowSize) const {
    // A 320×480 window gives the strip {0, 264, 320, 216}.
    return {0, windowSize.height - height, windowSize.width, height};
}

void Keyboard::show(Size windowSize) {
    // Clearing the pending hide keeps the end of a hand-over from hiding the keyboard just shown.
    m_hidePending = false;
    m_visible = true;
    m_frame = frameIn(windowSize);
    post(willShowNotification);
    scheduleDidNotification(didShowNotification);
}

void Keyboard::hide() {
    if (m_handOvers > 0) {
        m_hidePending = true;
        return;
    }
    m_hidePending = false;
    // Hiding an already hidden keyboard posts nothing.
    if (!m_visible)
        return;
    m_visible = false;
    post(willHideNotification);
    scheduleDidNotification(didHideNotification);
}

core::Value Keyboard::userInfo() const {
    return core::Dictionary{
        {"frameY", m_frame.origin.y}, {"height", height}, {"duration", animationDuration}};
}

void Keyboard::post(const char* name) const {
    core::NotificationCenter::defaultCenter().post(name, nullptr, userInfo());
}

void Keyboard::scheduleDidNotification(const char* name) {
    // Only the latest did-notification is delivered when show and hide follow within one
    // animation.
    if (m_didTimer)
        m_didTimer->invalidate();
    // Carries the frame of the moment the change was announced.
    m_didTimer = core::MainLoop::main().schedule(animationDuration, false, [name, info = userInfo()] {
        core::NotificationCenter::defaultCenter().post(name, nullptr, info);
    });
}

} // namespace ui
