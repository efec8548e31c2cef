/*
 * Draws into a cairo ARGB32 image surface through a context scaled by m_scale, so callers work in
 * points while the surface holds pixels. A canvas owns a surface of its own, draws over an image's
 * pixels (and keeps the image alive in m_shownImage), or draws over pixels the caller owns.
 * Alongside cairo's clip it keeps m_clip: the clip's bounds in device pixels, and whether the clip
 * is still such a rectangle. m_clip is pushed on m_savedClips by save() and beginGroup() and
 * popped by restore() and endGroup(), so it stays in step with cairo's state stack.
 * drawPixelsTransformed relies on that record to draw snapped, pixel-aligned boxes. Every fill or
 * clip by path sets its own fill rule and then puts back the winding rule.
 */
#include "platform/graphics/Canvas.h"

#include "platform/core/HugePageBlock.h"
#include "platform/graphics/Path.h"
#include "platform/graphics/ShadowMask.h"
#include "platform/graphics/TextLayout.h"

#include <algorithm>
#include <cairo.h>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <pango/pangocairo.h>
#include <string>

namespace gfx {

namespace {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// A surface over the image's own pixels, which are already in cairo's form: no copy, so it must not outlive
// the image. A turned image is drawn from an upright copy that the surface owns.
SurfacePtr surfaceFor(const Image& image) {
    // The upright copy is attached to the surface as user data, so cairo deletes it with the
    // surface's last reference. If attaching fails, the unique_ptr frees the copy and an empty 0×0
    // surface is returned instead.
    if (image.orientation() != ImageOrientation::Up) {
        static cairo_user_data_key_t uprightCopy;
        auto upright = std::make_unique<Image>(image.upright());
        auto surface = surfaceFor(*upright);
        if (cairo_surface_set_user_data(surface.get(), &uprightCopy, upright.get(), [](void* copy) {
                delete static_cast<Image*>(copy);
            }) == CAIRO_STATUS_SUCCESS)
            upright.release();
        else
            surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 0, 0));
        return surface;
    }
    // cairo only reads a surface it draws from.
    auto* pixels = const_cast<unsigned char*>(image.premultipliedPixels().data());
    // Rows are packed at four bytes a pixel, with no padding between them.
    return SurfacePtr(cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, image.width(),
                                                          image.height(), image.width() * 4));
}

// The bounds of the rectangle where the transform puts it.
Rect placedBounds(const cairo_matrix_t& placement, Rect rect) {
    // Only two opposite corners are mapped. Callers pass a transform without rotation or shear,
    // under which those corners stay opposite. std::abs and std::min keep the width and height
    // positive when the transform flips an axis.
    double x1 = rect.x, y1 = rect.y, x2 = rect.maxX(), y2 = rect.maxY();
    cairo_matrix_transform_point(&placement, &x1, &y1);
    cairo_matrix_transform_point(&placement, &x2, &y2);
    return {std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1)};
}

// The part of the rectangle within the box: empty, at the box's edge, where they do not meet.
Rect within(Rect rect, Rect box) {
    // For example, rect {0,0,10,10} and box {20,20,5,5} give {20,20,0,0}. std::clamp needs a box
    // of non-negative width and height.
    double left = std::clamp(rect.x, box.x, box.maxX());
    double top = std::clamp(rect.y, box.y, box.maxY());
    return {left, top, std::clamp(rect.maxX(), left, box.maxX()) - left,
            std::clamp(rect.maxY(), top, box.maxY()) - top};
}

// A surface of its own zeroed pixels; those of a large one (the screen's size) on huge pages, which a first
// drawing fills without a page fault for every few kilobytes.
cairo_surface_t* newSurface(int width, int height) {
    // A stride or height of zero or less makes bytes zero, so the surface is created by cairo
    // directly. The huge-page block is handed to the surface as user data and is freed when the
    // surface is destroyed. If attaching it fails, the unique_ptr frees the block and a plain
    // surface is made.
    int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    size_t bytes = stride > 0 && height > 0 ? size_t(stride) * size_t(height) : 0;
    if (bytes < core::HugePageBlock::hugePageBytes)
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    auto block = std::make_unique<core::HugePageBlock>(bytes);
    if (!block->data())
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    auto* surface =
        cairo_image_surface_create_for_data(block->data(), CAIRO_FORMAT_ARGB32, width, height, stride);
    static cairo_user_data_key_t pixels;
    if (cairo_surface_set_user_data(surface, &pixels, block.get(), [](void* owned) {
            delete static_cast<core::HugePageBlock*>(owned);
        }) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    }
    block.release();
    return surface;
}

// The point of the plane z = 0 as the projection places it, after the perspective divide; none behind the
// eye.
std::optional<Point> projected(const Matrix4& m, Point point) {
    // The point is taken as the row vector (x, y, 0, 1) times m. A w this small or negative counts
    // as behind the eye and also guards the division.
    double w = point.x * m[0][3] + point.y * m[1][3] + m[3][3];
    if (w <= 1e-6)
        return std::nullopt;
    return Point{(point.x * m[0][0] + point.y * m[1][0] + m[3][0]) / w,
                 (point.x * m[0][1] + point.y * m[1][1] + m[3][1]) / w};
}

// For example, a box of 100×50 and an image of 200×200: ScaleAspectFit takes the factor min(0.5,
// 0.25) and gives 50×50 at box.x + 25. ScaleAspectFill takes 0.5 and gives 100×100 at box.y − 25,
// so it spills past the box. The remaining modes keep the natural size and align it to the edges
// they name, or centre it on any axis they do not name.
Rect placed(ContentMode mode, Rect box, double width, double height) {
    switch (mode) {
    case ContentMode::ScaleToFill:
    case ContentMode::Redraw:
        return box;
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
        double sx = box.width / width, sy = box.height / height;
        double factor = mode == ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
        width *= factor;
        height *= factor;
        return {box.x + (box.width - width) / 2, box.y + (box.height - height) / 2, width, height};
    }
    default:
        break;
    }
    bool left = mode == ContentMode::Left || mode == ContentMode::TopLeft || mode == ContentMode::BottomLeft;
    bool right =
        mode == ContentMode::Right || mode == ContentMode::TopRight || mode == ContentMode::BottomRight;
    bool top = mode == ContentMode::Top || mode == ContentMode::TopLeft || mode == ContentMode::TopRight;
    bool bottom =
        mode == ContentMode::Bottom || mode == ContentMode::BottomLeft || mode == ContentMode::BottomRight;
    double x = left ? box.x : right ? box.maxX() - width : box.x + (box.width - width) / 2;
    double y = top ? box.y : bottom ? box.maxY() - height : box.y + (box.height - height) / 2;
    return {x, y, width, height};
}

// Cuts a length into a start cap, a stretched middle and an end cap; caps shrink alike when they do not fit.
std::array<double, 4> slices(double origin, double length, double startCap, double endCap) {
    double caps = startCap + endCap;
    if (caps > length && caps > 0) {
        startCap *= length / caps;
        endCap *= length / caps;
    }
    return {origin, origin + startCap, origin + length - endCap, origin + length};
}

} // namespace

// A scale of zero or less falls back to 1. Pixel sizes round up, so 10.3 points at scale 2 take 21
// pixels.
Canvas::Canvas(double widthPoints, double heightPoints, double scale)
    : m_width(widthPoints), m_height(heightPoints), m_scale(scale > 0 ? scale : 1) {
    m_surface = newSurface(static_cast<int>(std::ceil(m_width * m_scale)),
                           static_cast<int>(std::ceil(m_height * m_scale)));
    m_context = cairo_create(m_surface);
    cairo_scale(m_context, m_scale, m_scale);
}

// For an upright image the surface reads the image's own pixels, and m_shownImage keeps that image
// alive for as long as the canvas lives.
Canvas::Canvas(std::shared_ptr<const Image> image, double scale)
    : m_width(image->width() / scale), m_height(image->height() / scale), m_scale(scale),
      m_surface(surfaceFor(*image).release()), m_context(cairo_create(m_surface)),
      m_shownImage(std::move(image)) {
    cairo_scale(m_context, m_scale, m_scale);
}

// The pixels stay the caller's: they must outlive the canvas and must be in cairo's premultiplied
// ARGB32 form at the given stride.
Canvas::Canvas(unsigned char* pixels, int pixelWidth, int pixelHeight, int stride, double scale)
    : m_width(pixelWidth / scale), m_height(pixelHeight / scale), m_scale(scale),
      m_surface(
          cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, pixelWidth, pixelHeight, stride)),
      m_context(cairo_create(m_surface)) {
    cairo_scale(m_context, m_scale, m_scale);
}

Canvas::~Canvas() {
    cairo_destroy(m_context);
    cairo_surface_destroy(m_surface);
}

int Canvas::pixelWidth() const {
    return cairo_image_surface_get_width(m_surface);
}

int Canvas::pixelHeight() const {
    return cairo_image_surface_get_height(m_surface);
}

// A fresh context drops the transform, the clip and any saved states. The SOURCE operator makes
// the colour replace every pixel, alpha included, instead of blending over it. The paint happens
// before scaling is reapplied, but it covers the whole surface either way. m_clip is cleared to
// match cairo's cleared clip.
void Canvas::reset(Color color) {
    cairo_destroy(m_context);
    m_context = cairo_create(m_surface);
    cairo_set_operator(m_context, CAIRO_OPERATOR_SOURCE);
    setColor(color);
    cairo_paint(m_context);
    cairo_set_operator(m_context, CAIRO_OPERATOR_OVER);
    cairo_scale(m_context, m_scale, m_scale);
    m_clip = {};
    m_savedClips.clear();
}

void Canvas::save() {
    cairo_save(m_context);
    m_savedClips.push_back(m_clip);
}

// The clip record is popped only when one was saved, so an unmatched restore leaves m_clip as it
// is.
void Canvas::restore() {
    cairo_restore(m_context);
    if (m_savedClips.empty())
        return;
    m_clip = m_savedClips.back();
    m_savedClips.pop_back();
}

void Canvas::translate(double dx, double dy) {
    cairo_translate(m_context, dx, dy);
}

void Canvas::scale(double sx, double sy) {
    cairo_scale(m_context, sx, sy);
}

void Canvas::concat(const AffineTransform& transform) {
    cairo_matrix_t matrix{transform.xx, transform.yx, transform.xy, transform.yy, transform.x0, transform.y0};
    cairo_transform(m_context, &matrix);
}

// Approximates the projection by one affine map around the area's centre. The linear part comes
// from the projected midpoints of opposite edges, and the offset makes the centre land where the
// projection puts it. For example, with an identity m and area {0,0,10,10}, left (0,5) and right
// (10,5) give xx = 1 and yx = 0, top and bottom give xy = 0 and yy = 1, and x0 = y0 = 0. Nothing
// is applied, and false comes back, when any of the five points is behind the eye, the area is
// empty, or the map is nearly singular.
bool Canvas::concatProjected(const Matrix4& m, Rect area) {
    double cx = area.x + area.width / 2, cy = area.y + area.height / 2;
    auto centre = projected(m, {cx, cy});
    auto left = projected(m, {area.x, cy}), right = projected(m, {area.maxX(), cy});
    auto top = projected(m, {cx, area.y}), bottom = projected(m, {cx, area.maxY()});
    if (!centre || !left || !right || !top || !bottom || area.width <= 0 || area.height <= 0)
        return false;
    AffineTransform affine;
    affine.xx = (right->x - left->x) / area.width;
    affine.yx = (right->y - left->y) / area.width;
    affine.xy = (bottom->x - top->x) / area.height;
    affine.yy = (bottom->y - top->y) / area.height;
    if (std::abs(affine.xx * affine.yy - affine.xy * affine.yx) < 1e-9)
        return false;
    affine.x0 = centre->x - affine.xx * cx - affine.xy * cy;
    affine.y0 = centre->y - affine.yx * cx - affine.yy * cy;
    concat(affine);
    return true;
}

void Canvas::clip(Rect rect) {
    cairo_rectangle(m_context, rect.x, rect.y, rect.width, rect.height);
    cairo_clip(m_context);
    noteClip(rect);
}

// Rounded corners leave a clip that no longer matches its box; a radius of zero is still a plain
// rectangle.
void Canvas::clipRounded(Rect rect, double radius) {
    roundedPath(rect, radius);
    cairo_clip(m_context);
    if (radius > 0)
        m_clip.rectangular = false;
    else
        noteClip(rect);
}

// The box is held in device pixels, since the matrix includes m_scale, and each clip narrows the
// box before it. A rotation or shear leaves m_clip.rectangular false until the state that holds it
// is restored or reset() runs.
void Canvas::noteClip(Rect rect) {
    cairo_matrix_t placement;
    cairo_get_matrix(m_context, &placement);
    if (placement.xy != 0 || placement.yx != 0) {
        m_clip.rectangular = false;
        return;
    }
    Rect placed = placedBounds(placement, rect);
    m_clip.box = m_clip.box ? within(placed, *m_clip.box) : placed;
}

// cairo gives the clip's bounding box in user space. A rectangle that only touches that box's edge
// counts as clipped out.
bool Canvas::isClippedOut(Rect rect) const {
    double x1, y1, x2, y2;
    cairo_clip_extents(m_context, &x1, &y1, &x2, &y2);
    return rect.maxX() <= x1 || rect.x >= x2 || rect.maxY() <= y1 || rect.y >= y2;
}

bool Canvas::clipLiesWithin(Rect rect) const {
    double x1, y1, x2, y2;
    cairo_clip_extents(m_context, &x1, &y1, &x2, &y2);
    return x1 >= rect.x && y1 >= rect.y && x2 <= rect.maxX() && y2 <= rect.maxY();
}

void Canvas::fill(Rect rect, Color color) {
    setColor(color);
    cairo_rectangle(m_context, rect.x, rect.y, rect.width, rect.height);
    cairo_fill(m_context);
}

// The CLEAR operator makes the pixels transparent. The save and restore put back the operator and
// the source for later drawing.
void Canvas::clear(Rect rect) {
    cairo_save(m_context);
    cairo_set_operator(m_context, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(m_context, rect.x, rect.y, rect.width, rect.height);
    cairo_fill(m_context);
    cairo_restore(m_context);
}

void Canvas::fillRounded(Rect rect, double radius, Color color) {
    setColor(color);
    roundedPath(rect, radius);
    cairo_fill(m_context);
}

void Canvas::fillPolygon(const std::vector<Point>& points, Color color) {
    setColor(color);
    polygonPath(points);
    cairo_fill(m_context);
}

// The fill rule is put back to winding, so that an even-odd path does not carry over into later
// fills and clips.
void Canvas::fillPath(const Path& path, Color color, FillRule rule) {
    setColor(color);
    addPath(path, rule);
    cairo_fill(m_context);
    cairo_set_fill_rule(m_context, CAIRO_FILL_RULE_WINDING);
}

// The pattern matrix maps points to image pixels, so each image pixel covers 1/scale points. The
// tiles repeat from the user-space origin, not from the path's bounds. The pattern holds its own
// reference to the surface, so the surface outlives the local SurfacePtr until the pattern is
// destroyed.
void Canvas::fillPath(const Path& path, const std::shared_ptr<const Image>& pattern, FillRule rule) {
    if (!pattern || pattern->isEmpty())
        return;
    auto surface = surfaceFor(*pattern);
    auto* source = cairo_pattern_create_for_surface(surface.get());
    double imageScale = pattern->scale() > 0 ? pattern->scale() : 1;
    cairo_matrix_t matrix;
    cairo_matrix_init_scale(&matrix, imageScale, imageScale);
    cairo_pattern_set_matrix(source, &matrix);
    cairo_pattern_set_extend(source, CAIRO_EXTEND_REPEAT);
    cairo_set_source(m_context, source);
    addPath(path, rule);
    cairo_fill(m_context);
    cairo_set_fill_rule(m_context, CAIRO_FILL_RULE_WINDING);
    cairo_pattern_destroy(source);
}

void Canvas::clip(const Path& path, FillRule rule) {
    addPath(path, rule);
    cairo_clip(m_context);
    cairo_set_fill_rule(m_context, CAIRO_FILL_RULE_WINDING);
    m_clip.rectangular = false;
}

// The stops are spread evenly, so three colours sit at 0, 0.5 and 1. The gradient paints the whole
// clip, not one rectangle.
void Canvas::paintLinearGradient(Point start, Point end, const std::vector<Color>& colors) {
    if (colors.empty())
        return;
    auto* gradient = cairo_pattern_create_linear(start.x, start.y, end.x, end.y);
    for (size_t index = 0; index < colors.size(); ++index) {
        double offset = colors.size() == 1 ? 0 : static_cast<double>(index) / (colors.size() - 1);
        const Color& color = colors[index];
        cairo_pattern_add_color_stop_rgba(gradient, offset, color.red, color.green, color.blue, color.alpha);
    }
    cairo_set_source(m_context, gradient);
    cairo_paint(m_context);
    cairo_pattern_destroy(gradient);
}

// cairo strokes centred on the path, so the path is inset by half the line width to keep the
// stroke inside rect. The radius shrinks by the same half, which keeps the stroke's outer edge at
// the given radius. For example, {0,0,100,50} with a width of 4 strokes {2,2,96,46}.
void Canvas::strokeRounded(Rect rect, double radius, double lineWidth, Color color) {
    if (lineWidth <= 0)
        return;
    double half = lineWidth / 2;
    setColor(color);
    roundedPath({rect.x + half, rect.y + half, rect.width - lineWidth, rect.height - lineWidth},
                std::max(0.0, radius - half));
    cairo_set_line_width(m_context, lineWidth);
    cairo_stroke(m_context);
}

void Canvas::strokeLine(Point from, Point to, double lineWidth, Color color) {
    setColor(color);
    cairo_move_to(m_context, from.x, from.y);
    cairo_line_to(m_context, to.x, to.y);
    cairo_set_line_width(m_context, lineWidth);
    cairo_stroke(m_context);
}

// Without blur, the shadow is simply the shape filled at the offset. With blur, the mask is placed
// with its origin twice the blur radius above and to the left of the offset shape.
void Canvas::drawShadow(Rect shape, double radius, Color color, Point offset, double blurRadius) {
    if (shape.width <= 0 || shape.height <= 0 || color.alpha <= 0)
        return;
    if (blurRadius <= 0) {
        fillRounded({shape.x + offset.x, shape.y + offset.y, shape.width, shape.height}, radius, color);
        return;
    }
    auto* mask = shadowMaskFor(shape, radius, blurRadius, m_scale);
    setColor(color);
    cairo_mask_surface(m_context, mask, shape.x + offset.x - 2 * blurRadius,
                       shape.y + offset.y - 2 * blurRadius);
}

// The image's natural size in points is its pixel size divided by its scale. Caps are given in
// points and become image pixels when multiplied by that scale. Only stretching modes cut the
// image into a 3×3 grid whose corners keep their size; every other mode draws the image whole.
void Canvas::drawImage(const std::shared_ptr<const Image>& image, Rect box, ContentMode mode, Insets caps) {
    if (!image || image->isEmpty() || box.width <= 0 || box.height <= 0)
        return;
    auto surface = surfaceFor(*image);
    double pixelWidth = cairo_image_surface_get_width(surface.get());
    double pixelHeight = cairo_image_surface_get_height(surface.get());
    double imageScale = image->scale() > 0 ? image->scale() : 1;
    Rect target = placed(mode, box, pixelWidth / imageScale, pixelHeight / imageScale);
    bool stretches = mode == ContentMode::ScaleToFill || mode == ContentMode::Redraw;
    if (caps.isZero() || !stretches) {
        drawImagePart(surface.get(), {0, 0, pixelWidth, pixelHeight}, target);
        return;
    }
    auto sourceX = slices(0, pixelWidth, caps.left * imageScale, caps.right * imageScale);
    auto sourceY = slices(0, pixelHeight, caps.top * imageScale, caps.bottom * imageScale);
    auto targetX = slices(target.x, target.width, caps.left, caps.right);
    auto targetY = slices(target.y, target.height, caps.top, caps.bottom);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            Rect source{sourceX[column], sourceY[row], sourceX[column + 1] - sourceX[column],
                        sourceY[row + 1] - sourceY[row]};
            Rect destination{targetX[column], targetY[row], targetX[column + 1] - targetX[column],
                             targetY[row + 1] - targetY[row]};
            drawImagePart(surface.get(), source, destination);
        }
    }
}

// Perspective is approximated piecewise: the area is cut into vertical strips about two canvas
// pixels wide, and each strip gets the affine map through the projections of its top-left,
// top-right and bottom-left corners. For example, 100 points at scale 2 make 100 strips, each one
// point wide. A strip that has a corner behind the eye, or whose map is degenerate, is skipped.
void Canvas::drawImageProjected(const std::shared_ptr<const Image>& image, Rect area, const Matrix4& m) {
    if (!image || image->isEmpty() || area.width <= 0 || area.height <= 0)
        return;
    constexpr double stripPixels = 2;
    auto surface = surfaceFor(*image);
    double pixelWidth = cairo_image_surface_get_width(surface.get());
    double pixelHeight = cairo_image_surface_get_height(surface.get());
    int strips = std::max(1, static_cast<int>(std::ceil(area.width * m_scale / stripPixels)));
    double stripWidth = area.width / strips;
    double sourceStrip = pixelWidth / strips;
    for (int strip = 0; strip < strips; ++strip) {
        double left = area.x + strip * stripWidth;
        std::optional<Point> topLeft = projected(m, {left, area.y});
        std::optional<Point> topRight = projected(m, {left + stripWidth, area.y});
        std::optional<Point> bottomLeft = projected(m, {left, area.maxY()});
        if (!topLeft || !topRight || !bottomLeft)
            continue;
        cairo_matrix_t placement{(topRight->x - topLeft->x) / stripWidth,
                                 (topRight->y - topLeft->y) / stripWidth,
                                 (bottomLeft->x - topLeft->x) / area.height,
                                 (bottomLeft->y - topLeft->y) / area.height,
                                 topLeft->x,
                                 topLeft->y};
        if (std::abs(placement.xx * placement.yy - placement.xy * placement.yx) < 1e-9)
            continue;
        // Each strip reaches under the next two, which cover it again, so that no seam shows between them.
        double reach = std::min(3, strips - strip);
        cairo_save(m_context);
        cairo_transform(m_context, &placement);
        drawImagePart(surface.get(), {strip * sourceStrip, 0, sourceStrip * reach, pixelHeight},
                      {0, 0, stripWidth * reach, area.height});
        cairo_restore(m_context);
    }
}

// The pattern matrix maps destination points to source pixels. For example, source {10,0,20,40}
// and destination {100,0,40,80} give sx = 0.5 and x0 = −40, so x = 100 reads pixel 10 and x = 140
// reads pixel 30. PAD repeats the edge pixels, so filtering at a part's edge does not fade into
// transparency.
void Canvas::drawImagePart(cairo_surface_t* surface, Rect source, Rect destination) {
    if (source.width <= 0 || source.height <= 0 || destination.width <= 0 || destination.height <= 0)
        return;
    auto* pattern = cairo_pattern_create_for_surface(surface);
    double sx = source.width / destination.width, sy = source.height / destination.height;
    cairo_matrix_t matrix{sx, 0, 0, sy, source.x - destination.x * sx, source.y - destination.y * sy};
    cairo_pattern_set_matrix(pattern, &matrix);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    cairo_set_source(m_context, pattern);
    cairo_rectangle(m_context, destination.x, destination.y, destination.width, destination.height);
    cairo_fill(m_context);
    cairo_pattern_destroy(pattern);
}

TextPlacement Canvas::drawText(std::string_view text, Rect box, const TextStyle& style) {
    TextLayout layout(text, box, style);
    auto extent = layout.extent();
    // The extent and the caret after the last byte are measured even for empty text, which then
    // returns without drawing.
    TextPlacement placement{extent, layout.caretAt(text.size())};
    if (text.empty())
        return placement;
    save();
    clip(box);
    // When the layout cannot show every line, a second clip keeps only the lines it shows. The
    // restore below removes both clips.
    if (!layout.showsAllLines())
        clip({box.x, layout.m_origin.y, box.width, extent.height});
    setColor(style.color);
    cairo_move_to(m_context, layout.m_origin.x, layout.m_origin.y);
    pango_cairo_show_layout(m_context, layout.pango());
    // Clears the current point that move_to left, so the next path starts fresh.
    cairo_new_path(m_context);
    restore();
    return placement;
}

void Canvas::drawText(const TextLayout& layout, Color color) {
    setColor(color);
    cairo_move_to(m_context, layout.m_origin.x, layout.m_origin.y);
    pango_cairo_show_layout(m_context, layout.pango());
    cairo_new_path(m_context);
}

void Canvas::beginGroup() {
    cairo_push_group(m_context);
    m_savedClips.push_back(m_clip);
}

// The group's drawing is composited with an alpha clamped to [0, 1], after m_clip returns to what
// it was when the group began.
void Canvas::endGroup(double alpha) {
    cairo_pop_group_to_source(m_context);
    if (!m_savedClips.empty()) {
        m_clip = m_savedClips.back();
        m_savedClips.pop_back();
    }
    cairo_paint_with_alpha(m_context, std::clamp(alpha, 0.0, 1.0));
}

AffineTransform Canvas::transform() const {
    cairo_matrix_t matrix;
    cairo_get_matrix(m_context, &matrix);
    return {matrix.xx, matrix.yx, matrix.xy, matrix.yy, matrix.x0, matrix.y0};
}

// With the identity matrix, x, y and parts are in device pixels, and parts are relative to the
// source's origin. An empty parts list draws the whole source. The flush brings the source's
// pending drawing into its pixels first.
void Canvas::drawPixels(const Canvas& source, int x, int y, const std::vector<Rect>& parts) {
    cairo_surface_flush(source.m_surface);
    cairo_save(m_context);
    cairo_identity_matrix(m_context);
    cairo_set_source_surface(m_context, source.m_surface, x, y);
    if (parts.empty())
        cairo_rectangle(m_context, x, y, source.pixelWidth(), source.pixelHeight());
    for (const auto& part : parts)
        cairo_rectangle(m_context, x + part.x, y + part.y, part.width, part.height);
    cairo_fill(m_context);
    cairo_restore(m_context);
}

// The pattern maps points to source pixels, as pixel = point × scale + offset. Parts are in source
// pixels and go back to points through the inverse of that map; an empty list stands for the whole
// source. The snapped path is taken only for nearest sampling with no rotation or shear, under a
// clip that m_clip still knows as a rectangle.
void Canvas::drawPixelsTransformed(const Canvas& source, Point offset, const std::vector<Rect>& parts,
                                   Resampling resampling) {
    cairo_surface_flush(source.m_surface);
    auto* pattern = cairo_pattern_create_for_surface(source.m_surface);
    double scale = source.m_scale;
    cairo_matrix_t matrix{scale, 0, 0, scale, offset.x, offset.y};
    cairo_pattern_set_matrix(pattern, &matrix);
    cairo_pattern_set_filter(pattern, resampling == Resampling::Nearest ? CAIRO_FILTER_NEAREST
                                                                        : CAIRO_FILTER_BILINEAR);
    std::vector<Rect> shown;
    for (const auto& part : parts)
        shown.push_back({(part.x - offset.x) / scale, (part.y - offset.y) / scale, part.width / scale,
                         part.height / scale});
    if (parts.empty())
        shown.push_back({-offset.x / scale, -offset.y / scale, source.pixelWidth() / scale,
                         source.pixelHeight() / scale});
    cairo_matrix_t placement;
    cairo_get_matrix(m_context, &placement);
    if (resampling == Resampling::Nearest && placement.xy == 0 && placement.yx == 0 && m_clip.rectangular) {
        drawPixelsSnapped(pattern, shown);
    } else {
        cairo_set_source(m_context, pattern);
        for (const auto& part : shown)
            cairo_rectangle(m_context, part.x, part.y, part.width, part.height);
        cairo_fill(m_context);
    }
    cairo_pattern_destroy(pattern);
}

// In pixels, where the transform puts them and within the clip, the rectangles' edges at the nearest pixel
// boundary: pixman then composites each whole box at once, where a soft edge (of a rectangle, or of the
// clip) takes it a row at a time.
void Canvas::drawPixelsSnapped(cairo_pattern_t* pattern, const std::vector<Rect>& rectangles) {
    // Drawing runs under the identity matrix, so the pattern matrix becomes device → points →
    // source. cairo's clip is dropped because the recorded box stands in for it: each rectangle is
    // cut to that box by hand. The restore brings the clip back.
    cairo_matrix_t placement, toSource;
    cairo_get_matrix(m_context, &placement);
    cairo_pattern_get_matrix(pattern, &toSource);
    cairo_matrix_t toPoints = placement;
    cairo_matrix_invert(&toPoints);
    cairo_matrix_multiply(&toSource, &toPoints, &toSource);
    cairo_pattern_set_matrix(pattern, &toSource);
    cairo_save(m_context);
    cairo_identity_matrix(m_context);
    cairo_reset_clip(m_context);
    for (const auto& rectangle : rectangles) {
        Rect placed = placedBounds(placement, rectangle);
        Rect shown = m_clip.box ? within(placed, *m_clip.box) : placed;
        // For example, edges at 10.4 and 20.6 snap to 10 and 21. A rectangle that rounds to
        // nothing is skipped.
        double left = std::round(shown.x), top = std::round(shown.y);
        double right = std::round(shown.maxX()), bottom = std::round(shown.maxY());
        if (right > left && bottom > top)
            cairo_rectangle(m_context, left, top, right - left, bottom - top);
    }
    cairo_set_source(m_context, pattern);
    cairo_fill(m_context);
    cairo_restore(m_context);
}

// Moves the pixels by whole device pixels. A shift by the whole width or height, or by nothing,
// changes nothing. Each row copies width − |dx| pixels, read from max(−dx, 0) and written at
// max(dx, 0). The pixels that are uncovered keep their old content. mark_dirty tells cairo the
// data changed outside it.
void Canvas::shiftPixels(int dx, int dy) {
    int width = pixelWidth();
    int height = pixelHeight();
    if (std::abs(dx) >= width || std::abs(dy) >= height || (dx == 0 && dy == 0))
        return;
    cairo_surface_flush(m_surface);
    auto* data = cairo_image_surface_get_data(m_surface);
    auto rowStride = static_cast<std::ptrdiff_t>(stride());
    auto rowBytes = static_cast<size_t>(width - std::abs(dx)) * 4;
    auto moveRow = [&](int row) {
        std::memmove(data + row * rowStride + std::max(dx, 0) * 4,
                     data + (row - dy) * rowStride + std::max(-dx, 0) * 4, rowBytes);
    };
    // Rows in the order that reads each before it is written over.
    if (dy > 0) {
        for (int row = height - 1; row >= dy; --row)
            moveRow(row);
    } else {
        for (int row = 0; row < height + dy; ++row)
            moveRow(row);
    }
    cairo_surface_mark_dirty(m_surface);
}

const std::uint8_t* Canvas::pixelData() const {
    cairo_surface_flush(m_surface);
    return cairo_image_surface_get_data(m_surface);
}

int Canvas::stride() const {
    return cairo_image_surface_get_stride(m_surface);
}

// Rows are copied without the stride's padding, into a packed buffer that stays premultiplied.
Image Canvas::image() const {
    cairo_surface_flush(m_surface);
    int width = pixelWidth(), height = pixelHeight();
    int stride = cairo_image_surface_get_stride(m_surface);
    const auto* data = cairo_image_surface_get_data(m_surface);
    size_t rowBytes = static_cast<size_t>(width) * 4;
    std::vector<std::uint8_t> pixels(rowBytes * height);
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels.data() + rowBytes * y, data + static_cast<size_t>(y) * stride, rowBytes);
    return Image::fromPremultiplied(width, height, std::move(pixels), m_scale);
}

// Points become pixels with the left and top edges truncated and the right and bottom edges
// rounded up, all clamped to the surface. The word is read in native order, which is how cairo
// stores ARGB32.
Color Canvas::averageColor(Rect rect) const {
    cairo_surface_flush(m_surface);
    int left = std::clamp(static_cast<int>(rect.x * m_scale), 0, pixelWidth());
    int right = std::clamp(static_cast<int>(std::ceil(rect.maxX() * m_scale)), left, pixelWidth());
    int top = std::clamp(static_cast<int>(rect.y * m_scale), 0, pixelHeight());
    int bottom = std::clamp(static_cast<int>(std::ceil(rect.maxY() * m_scale)), top, pixelHeight());
    int stride = cairo_image_surface_get_stride(m_surface);
    const auto* data = cairo_image_surface_get_data(m_surface);
    // Red, green, blue and alpha of a premultiplied ARGB pixel.
    constexpr std::array<int, 4> shifts{16, 8, 0, 24};
    std::array<double, 4> sums{};
    for (int y = top; y < bottom; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = left; x < right; ++x) {
            for (int component = 0; component < 4; ++component)
                sums[component] += (row[x] >> shifts[component]) & 0xFF;
        }
    }
    double count = static_cast<double>(right - left) * (bottom - top);
    if (count == 0 || sums[3] == 0)
        return {0, 0, 0, 0};
    // Premultiplied sums: the colour is their ratio to the alpha.
    return {sums[0] / sums[3], sums[1] / sums[3], sums[2] / sums[3], sums[3] / 255 / count};
}

// With no current point, the first line_to acts as a move_to, so the first point starts the
// outline.
void Canvas::polygonPath(const std::vector<Point>& points) {
    cairo_new_path(m_context);
    for (const auto& point : points)
        cairo_line_to(m_context, point.x, point.y);
    cairo_close_path(m_context);
}

void Canvas::addPath(const Path& path, FillRule rule) {
    cairo_new_path(m_context);
    for (const auto& element : path.elements()) {
        switch (element.kind) {
        case Path::Element::Kind::Move:
            cairo_move_to(m_context, element.point.x, element.point.y);
            break;
        case Path::Element::Kind::Line:
            cairo_line_to(m_context, element.point.x, element.point.y);
            break;
        case Path::Element::Kind::Arc: {
            const auto& arc = element.arc;
            // The arc's direction chooses between cairo's increasing-angle and decreasing-angle
            // arc.
            auto addArc = arc.increasing ? cairo_arc : cairo_arc_negative;
            addArc(m_context, arc.centre.x, arc.centre.y, element.radius, arc.startAngle, arc.endAngle);
            break;
        }
        case Path::Element::Kind::Close:
            cairo_close_path(m_context);
            break;
        }
    }
    // Callers put the winding rule back once they have filled or clipped.
    cairo_set_fill_rule(m_context,
                        rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
}

void Canvas::roundedPath(Rect rect, double radius) {
    addRoundedPath(m_context, rect, radius);
}

void Canvas::setColor(Color color) {
    cairo_set_source_rgba(m_context, color.red, color.green, color.blue, color.alpha);
}

} // namespace gfx
