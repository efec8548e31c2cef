#pragma once

#include "platform/graphics/Image.h"

#include <memory>

namespace gfx {
class Canvas;
}

namespace ui {

class LayerCache;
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
    // The same drawn onto the canvas the renderer keeps, valid until the next call.
    const gfx::Canvas& renderInPlace(Window& window);
    // One view and its subviews on a clear background, as big as its bounds.
    gfx::Image renderView(View& view) const;
    // Draws the window onto a canvas of its size, from a black background up, every view anew.
    void paint(Window& window, gfx::Canvas& canvas) const;
    // The same as the screen shows it frame after frame: the content of views that did not change comes
    // from the bitmaps kept since earlier frames (LayerCache), composited where the views are now.
    void paintFrame(Window& window, gfx::Canvas& canvas);
    const LayerCache& layers() const { return *m_layers; }
    LayerCache& layers() { return *m_layers; }

    double scale() const { return m_scale; }

private:
    void paintWindow(Window& window, gfx::Canvas& canvas, LayerCache* layers) const;
    void paintView(gfx::Canvas& canvas, View& view, const ViewPainter& painter, LayerCache* layers) const;
    void paintLayer(gfx::Canvas& canvas, View& view, const ViewState& state, const ViewPainter& painter,
                    LayerCache* layers) const;
    // A view in the middle of a flip: the face it shows, turned and seen in perspective.
    void paintTurning(gfx::Canvas& canvas, View& view, const ViewState& state, const ViewPainter& painter,
                      const Transition& transition) const;

    double m_scale;
    bool m_showsStatusBar{false};
    // Kept between frames of the same size.
    std::unique_ptr<gfx::Canvas> m_canvas;
    std::unique_ptr<LayerCache> m_layers;
};

} // namespace ui
