#pragma once

#include "platform/ui/Carousel.h"

#include <functional>

// The rule of a carousel whose real items are followed by one blank item: dragging past the last real item
// opens the next screen, at most once per appearance. From then until the screen appears again the
// carousel stays on the last real item, so that the rest of the drag does not leave it on the blank one.
// The screen arms the rule when it appears and hands it every scroll of the carousel.
class OverScrollOpener {
public:
    void arm() { m_state = State::Armed; }
    // Opens when the carousel has gone past the last of its real items while armed.
    void carouselDidScroll(ui::Carousel& carousel, int realItems, const std::function<void()>& openNext);

private:
    enum class State { Waiting, Armed, Opened };
    State m_state{State::Waiting};
};
