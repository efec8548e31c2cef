#pragma once

#include "platform/ui/Carousel.h"

#include <functional>

// The rule of a carousel whose real items are followed by one blank item: dragging past the last real item
// opens the next screen, at most once per appearance, and the carousel goes back to the last real item.
// The screen arms the rule when it appears and hands it every scroll of the carousel.
class OverScrollOpener {
public:
    void arm() { m_armed = true; }
    // Opens when the carousel has gone past the last of its real items while armed.
    void carouselDidScroll(ui::Carousel& carousel, int realItems, const std::function<void()>& openNext);

private:
    bool m_armed{false};
};
