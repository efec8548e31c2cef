#pragma once

#include "platform/graphics/ContentMode.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_pattern cairo_pattern_t;

namespace gfx {

class Path;
enum class FillRule;

// Colour components from 0 to 1, not premultiplied.
struct Color {
    double red{0};
    double green{0};
    double blue{0};
    double alpha{1};
};

struct Point {
    double x{0};
    double y{0};
};

struct Rect {
    double x{0};
    double y{0};
    double width{0};
    double height{0};

    double maxX() const { return x + width; }
    double maxY() const { return y + height; }
};

struct Insets {
    double top{0};
    double left{0};
    double bottom{0};
    double right{0};

    bool isZero() const { return top == 0 && left == 0 && bottom == 0 && right == 0; }
};

// x' = xx * x + xy * y + x0, y' = yx * x + yy * y + y0.
struct AffineTransform {
    double xx{1};
    double yx{0};
    double xy{0};
    double yy{1};
    double x0{0};
    double y0{0};
};

// A 4x4 transform in row-vector form (a point is multiplied from the left); [2][3] carries perspective.
using Matrix4 = std::array<std::array<double, 4>, 4>;

enum class TextAlignment { Left, Center, Right };
// How pixels drawn under a transform are sampled: the nearest, or blended from the four around.
enum class Resampling { Nearest, Bilinear };
enum class LineBreak { WordWrap, CharWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };

struct TextStyle {
    Font font{Font::systemFont(17)};
    Color color;
    TextAlignment alignment{TextAlignment::Left};
    LineBreak lineBreak{LineBreak::TruncateTail};
    // 0: as many as the box holds.
    int maxLines{1};
    // Centred in the box's height, else at its top.
    bool centredVertically{true};
};

// Where drawn text went: its laid-out extent and the caret after its last character.
struct TextPlacement {
    Rect extent;
    Rect caret;
};

// Drawing in points onto an ARGB bitmap of the size in points times the scale. Text goes through the
// shared pango font map, laid out as TextMeasurer measures it. Main thread only.
class TextLayout;

class Canvas {
public:
    Canvas(double widthPoints, double heightPoints, double scale = 2);
    // A canvas over the image's own pixels (upright ones), at the scale, holding the image: to draw from, not
    // into, without a copy of the pixels.
    Canvas(std::shared_ptr<const Image> image, double scale);
    // A canvas over pixels the caller keeps while the canvas lives (a window's surface): premultiplied ARGB
    // words in the machine's byte order, rows `stride` bytes apart (a multiple of 4).
    Canvas(unsigned char* pixels, int pixelWidth, int pixelHeight, int stride, double scale);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    double width() const { return m_width; }
    double height() const { return m_height; }
    double scale() const { return m_scale; }
    int pixelWidth() const;
    int pixelHeight() const;

    // Everything back to the colour, with no transform and no clip.
    void reset(Color color);

    void save();
    void restore();
    void translate(double dx, double dy);
    void scale(double sx, double sy);
    void concat(const AffineTransform& transform);
    // The transform that takes the area (a rectangle of the plane z = 0) where the projection puts it,
    // as the affine map that matches the projection at the area's edge midpoints. False when the area
    // falls behind the eye or flat: nothing of it would show.
    bool concatProjected(const Matrix4& projection, Rect area);

    void clip(Rect rect);
    void clipRounded(Rect rect, double radius);
    // Whether no part of the rectangle can show through the current clip.
    bool isClippedOut(Rect rect) const;
    // Whether all that can still show through the current clip lies within the rectangle.
    bool clipLiesWithin(Rect rect) const;

    void fill(Rect rect, Color color);
    // Makes the rectangle transparent, through the clip.
    void clear(Rect rect);
    void fillRounded(Rect rect, double radius, Color color);
    void fillPolygon(const std::vector<Point>& points, Color color);
    void fillPath(const Path& path, Color color, FillRule rule);
    // The path filled with the image repeated from the origin, at the image's scale.
    void fillPath(const Path& path, const std::shared_ptr<const Image>& pattern, FillRule rule);
    void clip(const Path& path, FillRule rule);
    // Paints the clip with colours spread evenly along the line from start to end, held beyond its ends.
    void paintLinearGradient(Point start, Point end, const std::vector<Color>& colors);
    // A border of the width inside the rectangle.
    void strokeRounded(Rect rect, double radius, double lineWidth, Color color);
    void strokeLine(Point from, Point to, double lineWidth, Color color);
    // The blurred shape of a rounded rectangle, moved by the offset.
    void drawShadow(Rect shape, double radius, Color color, Point offset, double blurRadius);

    // The image in the box as the mode says; with caps (in the image's points) a stretched image keeps
    // its edges and stretches the middle.
    void drawImage(const std::shared_ptr<const Image>& image, Rect box,
                   ContentMode mode = ContentMode::ScaleToFill, Insets caps = {});
    // The image drawn over the area as the projection places it (a turn with perspective keeps lines
    // straight but not parallel), in narrow vertical strips that each follow the projection.
    void drawImageProjected(const std::shared_ptr<const Image>& image, Rect area, const Matrix4& projection);
    // UTF-8 text laid out in the box (its width wraps, its height bounds) and clipped to it.
    TextPlacement drawText(std::string_view text, Rect box, const TextStyle& style);
    // Text laid out beforehand, where its layout puts it, unclipped.
    void drawText(const TextLayout& layout, Color color);

    // Drawing between these is composited at the alpha.
    void beginGroup();
    void endGroup(double alpha);

    // The transform from points to the canvas's pixels: the scale and everything concatenated since.
    AffineTransform transform() const;
    // The pixels of another canvas (the parts of it, in its pixels, when given), its top left at the pixel
    // (x, y) of this one, one for one, through the clip.
    void drawPixels(const Canvas& source, int x, int y, const std::vector<Rect>& parts = {});
    // The pixels of another canvas of the same scale (the parts of it, in its pixels, when given), its pixel
    // (0, 0) at the origin less the offset (in the source's pixels), placed by the current transform and
    // resampled, through the clip. The nearest pixels under a transform that only scales and moves, through
    // a clip of such rectangles, fill whole pixels: the edges go to the nearest pixel boundary, unblended.
    void drawPixelsTransformed(const Canvas& source, Point offset, const std::vector<Rect>& parts,
                               Resampling resampling);

    // Moves what is drawn by whole pixels (right and down for positive offsets); where nothing moves in, the
    // pixels stay as they were.
    void shiftPixels(int dx, int dy);

    // The pixels drawn so far, at the canvas's scale.
    Image image() const;
    // The pixels in place: premultiplied 32-bit ARGB in native byte order, rows `stride` bytes apart.
    const std::uint8_t* pixelData() const;
    int stride() const;
    // The mean colour of what is drawn in the rectangle, in the canvas's points (no transform applied).
    Color averageColor(Rect rect) const;

private:
    void roundedPath(Rect rect, double radius);
    void polygonPath(const std::vector<Point>& points);
    void addPath(const Path& path, FillRule rule);
    void setColor(Color color);
    void drawImagePart(cairo_surface_t* surface, Rect source, Rect destination);
    // Notes a clip to the rectangle, in the current transform's coordinates.
    void noteClip(Rect rect);
    void drawPixelsSnapped(cairo_pattern_t* pattern, const std::vector<Rect>& rectangles);

    // The clip in pixels while it is made of rectangles placed by transforms that only scale and move: the
    // rectangle they leave (none: no clip).
    struct PixelClip {
        std::optional<Rect> box;
        bool rectangular{true};
    };

    double m_width;
    double m_height;
    double m_scale;
    cairo_surface_t* m_surface{nullptr};
    cairo_t* m_context{nullptr};
    std::shared_ptr<const Image> m_shownImage;
    PixelClip m_clip;
    std::vector<PixelClip> m_savedClips;
};

} // namespace gfx
