#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

#include <optional>

namespace ui {

// The look of a view's layer, as data for the renderer.
struct Layer {
    Color shadowColor{Color::black()};
    Size shadowOffset{0, -3};
    double shadowRadius{3};
    double shadowOpacity{0};
    std::optional<Rect> shadowPath;
    double borderWidth{0};
    Color borderColor{Color::black()};
    double cornerRadius{0};
    // Only the part of the view inside this rectangle (in its bounds) is shown.
    std::optional<Rect> mask;
};

} // namespace ui
