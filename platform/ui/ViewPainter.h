#pragma once

#include "platform/ui/Geometry.h"

#include <cstdint>
#include <memory>

namespace gfx {
class Canvas;
class Image;
} // namespace gfx

namespace ui {

class Responder;
class View;

// Whether and how what paintContent draws for a view may be kept between frames.
struct ContentState {
    // Whether anything is drawn at all.
    bool draws{false};
    // Whether the drawing, inside the view's bounds, changes only when the view asks to be displayed again
    // or the identity changes; not so for what moves with the clock, the focus or other views.
    bool keepable{false};
    // What the drawing shows that may change without the view asking: the picture shown, the state.
    std::uintptr_t identity{0};
};

// Draws what views of the known kinds show besides their background, border and subviews: text, images,
// stars, the spinning wheel, table separators, picker rows.
class ViewPainter {
public:
    explicit ViewPainter(const Responder* firstResponder) : m_firstResponder(firstResponder) {}

    ContentState contentState(const View& view) const;
    // The picture that is the whole of the view's content when it is drawn over the view's bounds one pixel
    // for one at the scale (an image view's picture, a button's background); else none.
    std::shared_ptr<const gfx::Image> contentPicture(const View& view, double scale) const;
    // In the view's own coordinates (its top left at 0, 0), before its subviews.
    void paintContent(gfx::Canvas& canvas, View& view) const;
    // In the view's bounds coordinates, over its subviews.
    void paintOverSubviews(gfx::Canvas& canvas, View& view) const;

private:
    const Responder* m_firstResponder;
};

} // namespace ui
