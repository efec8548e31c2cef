#pragma once

#include "platform/ui/Geometry.h"

#include <memory>

namespace ui {

class View;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// One finger on the glass, in window coordinates.
struct Touch {
    TouchPhase phase{TouchPhase::Began};
    Point locationInWindow;
    Point previousLocationInWindow;
    double timestamp{0};
    int tapCount{1};
    std::weak_ptr<View> view;

    // The location in the coordinates of the view; in window coordinates for none.
    Point locationIn(const View* view) const;
    Point previousLocationIn(const View* view) const;
};

// What a touch or hit test comes with.
struct Event {
    double timestamp{0};
};

} // namespace ui
