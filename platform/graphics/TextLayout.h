#pragma once

#include "platform/graphics/Canvas.h"

#include <memory>
#include <string_view>
#include <vector>

typedef struct _PangoLayout PangoLayout;

namespace gfx {

// Where UTF-8 text goes when Canvas::drawText draws it into a box with a style: its extent, the caret before
// a byte and the byte nearest a point, all in the box's coordinates. Indexes are byte offsets of the text at
// character boundaries. Main thread only.
class TextLayout {
public:
    TextLayout(std::string_view text, Rect box, const TextStyle& style);

    // The laid-out extent of the lines shown.
    Rect extent() const;
    // A caret of no width at the byte (the end of the text past it), as high as its line.
    Rect caretAt(size_t index) const;
    // The caret position nearest the point.
    size_t indexAt(Point point) const;
    // The first byte of the line holding the caret at the index, and the caret position at its end.
    size_t lineStart(size_t index) const;
    size_t lineEnd(size_t index) const;
    // The caret position a line above or below at the same x; the text's start or end past the first or
    // last line.
    size_t indexAbove(size_t index) const;
    size_t indexBelow(size_t index) const;
    // The area of the bytes [start, end), one rectangle a line.
    std::vector<Rect> rangeRects(size_t start, size_t end) const;

    struct Cached;

private:
    friend class Canvas;

    PangoLayout* pango() const;
    bool showsAllLines() const;
    size_t clamped(size_t index) const;
    int lineOf(size_t index) const;

    std::shared_ptr<const Cached> m_layout;
    size_t m_length{0};
    Point m_origin;
};

} // namespace gfx
