#pragma once

#include "platform/graphics/Image.h"

namespace ui {

class Window;

// Draws a window's view tree, and what covers it (keyboard, sheets, alerts), into pixels.
class Renderer {
public:
    explicit Renderer(double scale = 2);

    // An image of the window's size in points times the scale.
    gfx::Image render(Window& window);

    double scale() const { return m_scale; }

private:
    double m_scale;
};

} // namespace ui
