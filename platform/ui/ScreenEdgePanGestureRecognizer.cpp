/*
 * Lets the pan record the touch first, then fails the gesture when it starts past edgeWidth.
 */
#include "platform/ui/ScreenEdgePanGestureRecognizer.h"

namespace ui {

void ScreenEdgePanGestureRecognizer::touchesBegan(const Touch& touch) {
    PanGestureRecognizer::touchesBegan(touch);
    if (touch.locationInWindow.x > edgeWidth)
        fail();
}

} // namespace ui
