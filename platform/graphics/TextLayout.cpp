/*
 * Lays UTF-8 text out with pango for drawing into a box and answers geometry questions about the
 * result. Each TextLayout takes a shared, immutable Cached entry from a process-wide cache keyed
 * by the text, font, box size and style, so equal layouts reuse one PangoLayout, and a TextLayout
 * keeps its entry alive through its shared pointer even after the cache is cleared. The
 * constructor fixes an origin in box coordinates, and every query converts between points and
 * pango units and adds or subtracts that origin. Byte indexes are clamped to the text's length
 * before they reach pango.
 */
#include "platform/graphics/TextLayout.h"

#include "platform/graphics/FontMap.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <pango/pangocairo.h>
#include <string>
#include <unordered_map>

namespace gfx {

namespace {

// The cache holds its own references; it is bounded by forgetting everything past a size.
constexpr size_t maximumCachedLayouts = 2048;

struct GObjectDeleter {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, GObjectDeleter>;

PangoContext* drawingContext() {
    // Kept for the life of the process.
    static PangoContext* const context = FontMap::createContext();
    return context;
}

bool isTruncating(LineBreak mode) {
    return mode == LineBreak::TruncateHead || mode == LineBreak::TruncateTail ||
           mode == LineBreak::TruncateMiddle;
}

PangoEllipsizeMode ellipsizeModeOf(LineBreak mode) {
    switch (mode) {
    case LineBreak::TruncateHead:
        return PANGO_ELLIPSIZE_START;
    case LineBreak::TruncateMiddle:
        return PANGO_ELLIPSIZE_MIDDLE;
    case LineBreak::TruncateTail:
        return PANGO_ELLIPSIZE_END;
    default:
        return PANGO_ELLIPSIZE_NONE;
    }
}

PangoAlignment alignmentOf(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::Center:
        return PANGO_ALIGN_CENTER;
    case TextAlignment::Right:
        return PANGO_ALIGN_RIGHT;
    default:
        return PANGO_ALIGN_LEFT;
    }
}

// Points become pango units (PANGO_SCALE per point), clamped to 0..INT_MAX so that a negative
// width or a huge box never overflows the int: -3 points gives 0.
int toPango(double points) {
    return static_cast<int>(std::clamp(points * PANGO_SCALE, 0.0, double(INT_MAX)));
}

double toPoints(int pangoUnits) {
    return pango_units_to_double(pangoUnits);
}

// Pango indexes are int, so byte offsets past INT_MAX saturate instead of wrapping.
int pangoIndex(size_t index) {
    return static_cast<int>(std::min<size_t>(index, INT_MAX));
}

// Returns the pango-unit height of the first `lines` lines, which is the top of line number
// `lines` counting from 0: with a limit of 2 on a five-line layout the iterator steps twice and
// the third line's top comes back. With no limit (0 or less), or no more lines than the limit, the
// full height is kept.
int heightOfLines(PangoLayout* layout, int lines, int fullHeight) {
    if (lines <= 0 || pango_layout_get_line_count(layout) <= lines)
        return fullHeight;
    auto* iterator = pango_layout_get_iter(layout);
    for (int line = 0; line < lines; ++line)
        pango_layout_iter_next_line(iterator);
    int top = 0;
    pango_layout_iter_get_line_yrange(iterator, &top, nullptr);
    pango_layout_iter_free(iterator);
    return top;
}

} // namespace

struct TextLayout::Cached {
    LayoutPtr layout;
    PangoRectangle logical{};
    // The height of the lines shown, in pango units.
    int shownHeight{0};
    // Laid out on one unbounded line, aligned by the box.
    bool unbounded{false};
};

namespace {

std::shared_ptr<const TextLayout::Cached> makeLayout(std::string_view text, const TextStyle& style,
                                                     Rect box) {
    auto result = std::make_shared<TextLayout::Cached>();
    result->layout.reset(pango_layout_new(drawingContext()));
    auto* layout = result->layout.get();
    auto description = FontMap::descriptionFor(style.font);
    pango_layout_set_font_description(layout, description.get());
    bool truncating = isTruncating(style.lineBreak);
    // Clip, and a one-line limit without an ellipsis, are laid out on a single line with no width,
    // so nothing wraps; pango then has no width to align in, so the constructor aligns by moving
    // the origin instead.
    result->unbounded = style.lineBreak == LineBreak::Clip || (style.maxLines == 1 && !truncating);
    if (!result->unbounded) {
        pango_layout_set_width(layout, toPango(box.width));
        pango_layout_set_wrap(layout, style.lineBreak == LineBreak::CharWrap ? PANGO_WRAP_CHAR
                                                                             : PANGO_WRAP_WORD_CHAR);
        pango_layout_set_alignment(layout, alignmentOf(style.alignment));
    }
    if (truncating) {
        pango_layout_set_ellipsize(layout, ellipsizeModeOf(style.lineBreak));
        // A negative pango height limits the lines: with maxLines 3 the ellipsis comes at the end
        // of the third line. With no line limit the box height bounds the text instead.
        pango_layout_set_height(layout, style.maxLines > 0 ? -style.maxLines : toPango(box.height));
    }
    pango_layout_set_text(layout, text.data(), pangoIndex(text.size()));
    pango_layout_get_extents(layout, nullptr, &result->logical);
    // shownHeight is below logical.height only when maxLines cuts lines off; showsAllLines
    // compares the two.
    result->shownHeight = heightOfLines(layout, style.maxLines, result->logical.height);
    return result;
}

// The key joins the text, the font's name and point size, the box size in 1/64 points and the
// style's integers, with NUL bytes after the text and the name so that one cannot run into the
// next. Two boxes whose sizes round alike share one entry, and the box's position is left out
// because each TextLayout sets its own origin.
std::string layoutKey(std::string_view text, const TextStyle& style, Rect box) {
    std::string key(text);
    key += '\0';
    key += style.font.postScriptName();
    key += '\0';
    for (double number : {style.font.pointSize(), std::round(box.width * 64), std::round(box.height * 64)})
        key += std::to_string(number) + ',';
    for (int number : {int(style.alignment), int(style.lineBreak), style.maxLines})
        key += std::to_string(number) + ',';
    return key;
}

std::shared_ptr<const TextLayout::Cached> layoutFor(std::string_view text, const TextStyle& style, Rect box) {
    static std::unordered_map<std::string, std::shared_ptr<const TextLayout::Cached>> cache;
    auto key = layoutKey(text, style, box);
    auto found = cache.find(key);
    if (found != cache.end())
        return found->second;
    // When the cache is full it is emptied whole before the new entry goes in; layouts still held
    // by a TextLayout stay alive through their shared pointers.
    if (cache.size() >= maximumCachedLayouts)
        cache.clear();
    return cache.emplace(std::move(key), makeLayout(text, style, box)).first->second;
}

} // namespace

// The origin is the box's top left, moved down by half the spare height when centred vertically.
// For an unbounded layout, Center or Right moves it right by half or all of the spare width: a
// 60-point line in a 100-point box gains 20 or 40 points.
TextLayout::TextLayout(std::string_view text, Rect box, const TextStyle& style)
    : m_layout(layoutFor(text, style, box)), m_length(text.size()) {
    double width = toPoints(m_layout->logical.width);
    double height = toPoints(m_layout->shownHeight);
    m_origin = {box.x, box.y + (style.centredVertically ? (box.height - height) / 2 : 0)};
    if (m_layout->unbounded && style.alignment != TextAlignment::Left)
        m_origin.x += (box.width - width) * (style.alignment == TextAlignment::Center ? 0.5 : 1);
}

PangoLayout* TextLayout::pango() const {
    return m_layout->layout.get();
}

bool TextLayout::showsAllLines() const {
    return m_layout->shownHeight >= m_layout->logical.height;
}

size_t TextLayout::clamped(size_t index) const {
    return std::min(index, m_length);
}

// The x adds logical.x, where pango placed the text within its width; the height covers only the
// lines shown.
Rect TextLayout::extent() const {
    return {m_origin.x + toPoints(m_layout->logical.x), m_origin.y, toPoints(m_layout->logical.width),
            toPoints(m_layout->shownHeight)};
}

Rect TextLayout::caretAt(size_t index) const {
    PangoRectangle cursor;
    pango_layout_get_cursor_pos(pango(), pangoIndex(clamped(index)), &cursor, nullptr);
    // The caret is pango's strong cursor position offset by the origin, with zero width and its
    // line's height.
    return {m_origin.x + toPoints(cursor.x), m_origin.y + toPoints(cursor.y), 0, toPoints(cursor.height)};
}

size_t TextLayout::indexAt(Point point) const {
    int index = 0;
    int trailing = 0;
    // Points left of or above the origin are moved onto it, so they hit the first line or column
    // instead of becoming negative units.
    pango_layout_xy_to_index(pango(), toPango(std::max(0.0, point.x - m_origin.x)),
                             toPango(std::max(0.0, point.y - m_origin.y)), &index, &trailing);
    const char* text = pango_layout_get_text(pango());
    // Pango gives the byte where the hit character starts and, in trailing, how many characters
    // past it the nearer caret position lies; stepping that many UTF-8 characters turns this into
    // a byte offset.
    const char* at = g_utf8_offset_to_pointer(text + index, trailing);
    return clamped(static_cast<size_t>(at - text));
}

int TextLayout::lineOf(size_t index) const {
    int line = 0;
    pango_layout_index_to_line_x(pango(), pangoIndex(clamped(index)), false, &line, nullptr);
    return line;
}

size_t TextLayout::lineStart(size_t index) const {
    // Without a line, lineStart falls back to 0 and lineEnd to the text's length.
    auto* line = pango_layout_get_line_readonly(pango(), lineOf(index));
    return line ? clamped(static_cast<size_t>(line->start_index)) : 0;
}

size_t TextLayout::lineEnd(size_t index) const {
    auto* line = pango_layout_get_line_readonly(pango(), lineOf(index));
    return line ? clamped(static_cast<size_t>(line->start_index + line->length)) : m_length;
}

// A point one unit above the caret's top lies in the previous line, and indexAt keeps the caret's
// x there; on the first line the answer is the text's start.
size_t TextLayout::indexAbove(size_t index) const {
    if (lineOf(index) == 0)
        return 0;
    auto caret = caretAt(index);
    return indexAt({caret.x, caret.y - 1});
}

size_t TextLayout::indexBelow(size_t index) const {
    // Likewise, a point one unit below the caret's bottom lands in the next line; on the last line
    // the answer is the text's end.
    if (lineOf(index) >= pango_layout_get_line_count(pango()) - 1)
        return m_length;
    auto caret = caretAt(index);
    return indexAt({caret.x, caret.maxY() + 1});
}

// Each line's byte range is cut down to [start, end). Each pair of left and right edges that pango
// returns for what is left becomes a rectangle spanning the line's full height.
std::vector<Rect> TextLayout::rangeRects(size_t start, size_t end) const {
    std::vector<Rect> rects;
    end = clamped(end);
    // After the end is clamped, an empty or reversed range has no rectangles.
    if (start >= end)
        return rects;
    auto* iterator = pango_layout_get_iter(pango());
    do {
        auto* line = pango_layout_iter_get_line_readonly(iterator);
        size_t first = std::max(start, static_cast<size_t>(line->start_index));
        size_t last = std::min(end, static_cast<size_t>(line->start_index + line->length));
        // A continue in a do-while jumps to the loop condition, so the iterator still moves on to
        // the next line.
        if (first >= last)
            continue;
        int top = 0;
        int bottom = 0;
        pango_layout_iter_get_line_yrange(iterator, &top, &bottom);
        int* ranges = nullptr;
        int count = 0;
        pango_layout_line_get_x_ranges(line, pangoIndex(first), pangoIndex(last), &ranges, &count);
        for (int range = 0; range < count; ++range) {
            double left = toPoints(ranges[2 * range]);
            double right = toPoints(ranges[2 * range + 1]);
            if (right > left)
                rects.push_back(
                    {m_origin.x + left, m_origin.y + toPoints(top), right - left, toPoints(bottom - top)});
        }
        // The x ranges are allocated by pango and freed here once per line.
        g_free(ranges);
    } while (pango_layout_iter_next_line(iterator));
    pango_layout_iter_free(iterator);
    return rects;
}

} // namespace gfx
