#pragma once

#include "platform/graphics/Image.h"

#include <memory>

namespace gfx {
class Canvas;
}

namespace ui {

class View;
class ViewPainter;
struct Transition;
struct ViewState;
class Window;

// Draws a window's view tree, and what covers it (keyboard, sheets, alerts), into pixels.
class Renderer {
public:
    explicit Renderer(double scale = 2);
    ~Renderer();

    // The phone's status bar over the top strip, below sheets and alerts; off unless asked for.
    void setShowsStatusBar(bool shows) { m_showsStatusBar = shows; }

    // An image of the window's size in points times the scale.
    gfx::Image render(Window& window);
    // One view and its subviews on a clear background, as big as its bounds.
    gfx::Image renderView(View& view) const;
    // Draws the window onto a canvas of its size, from a black background up.
    void paint(Window& window, gfx::Canvas& canvas) const;

    double scale() const { return m_scale; }

private:
    void paintView(gfx::Canvas& canvas, View& view, const ViewPainter& painter) const;
    void paintLayer(gfx::Canvas& canvas, View& view, const ViewState& state,
                    const ViewPainter& painter) const;
    // A view in the middle of a flip: the face it shows, turned and seen in perspective.
    void paintTurning(gfx::Canvas& canvas, View& view, const ViewState& state, const ViewPainter& painter,
                      const Transition& transition) const;

    double m_scale;
    bool m_showsStatusBar{false};
    // Kept between frames of the same size.
    std::unique_ptr<gfx::Canvas> m_canvas;
};

} // namespace ui
