#pragma once

#include "platform/ui/Geometry.h"

namespace gfx {
class Canvas;
}

namespace ui {

class Responder;
class View;

// Draws what views of the known kinds show besides their background, border and subviews: text, images,
// stars, the spinning wheel, table separators, picker rows.
class ViewPainter {
public:
    explicit ViewPainter(const Responder* firstResponder) : m_firstResponder(firstResponder) {}

    // In the view's own coordinates (its top left at 0, 0), before its subviews.
    void paintContent(gfx::Canvas& canvas, View& view) const;
    // In the view's bounds coordinates, over its subviews.
    void paintOverSubviews(gfx::Canvas& canvas, View& view) const;

private:
    const Responder* m_firstResponder;
};

} // namespace ui
