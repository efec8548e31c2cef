/*
 * Holds the screen bounds in one static that setBounds overwrites and applicationFrame reads.
 */
#include "platform/ui/Screen.h"

namespace ui {

namespace {

Rect& screenBounds() {
    static Rect bounds{0, 0, 320, 568};
    return bounds;
}

} // namespace

Rect Screen::bounds() {
    return screenBounds();
}

void Screen::setBounds(Rect bounds) {
    screenBounds() = bounds;
}

Rect Screen::applicationFrame() {
    Rect bounds = screenBounds();
    // With the default bounds this gives 0, 20, 320, 548.
    return {0, statusBarHeight, bounds.width(), bounds.height() - statusBarHeight};
}

} // namespace ui
