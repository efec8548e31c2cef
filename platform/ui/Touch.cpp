/*
 * Converts a touch's window-coordinate locations into a view's coordinates, and leaves them as
 * they are when no view is given.
 */
#include "platform/ui/Touch.h"

#include "platform/ui/View.h"

namespace ui {

Point Touch::locationIn(const View* target) const {
    return target ? target->convertPointFrom(locationInWindow, nullptr) : locationInWindow;
}

Point Touch::previousLocationIn(const View* target) const {
    return target ? target->convertPointFrom(previousLocationInWindow, nullptr) : previousLocationInWindow;
}

} // namespace ui
