#pragma once

#include "platform/core/MainLoop.h"
#include "platform/core/Value.h"
#include "platform/ui/Geometry.h"

#include <string>

namespace ui {

// The on-screen keyboard of one window: it covers the bottom of the window while a text input is first
// responder. Visibility and frame are data for the renderer; observers learn of changes through the
// notification centre, with userInfo {"frameY", "height", "duration"} in window points and seconds.
class Keyboard {
public:
    static constexpr double height = 216;
    static constexpr double animationDuration = 0.25;
    static constexpr const char* willShowNotification = "UIKeyboardWillShowNotification";
    static constexpr const char* didShowNotification = "UIKeyboardDidShowNotification";
    static constexpr const char* willHideNotification = "UIKeyboardWillHideNotification";
    static constexpr const char* didHideNotification = "UIKeyboardDidHideNotification";

    // Holds back hiding while the first responder passes from one text input to another, so that a
    // hand-over shows the keyboard again instead of hiding it.
    class HandOver {
    public:
        explicit HandOver(Keyboard& keyboard);
        ~HandOver();
        HandOver(const HandOver&) = delete;
        HandOver& operator=(const HandOver&) = delete;

    private:
        Keyboard& m_keyboard;
    };

    bool isVisible() const { return m_visible; }
    // The keyboard's area in the coordinates of a window of the given size.
    Rect frameIn(Size windowSize) const;
    Rect frame() const { return m_frame; }

    // Shows the keyboard over the bottom of a window of that size; again when it is already up, for the
    // newly focused input.
    void show(Size windowSize);
    void hide();

private:
    core::Value userInfo() const;
    void post(const char* name) const;
    void scheduleDidNotification(const char* name);

    bool m_visible{false};
    Rect m_frame;
    int m_handOvers{0};
    bool m_hidePending{false};
    core::TimerPtr m_didTimer;
};

} // namespace ui
