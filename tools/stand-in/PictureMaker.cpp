/*
 * Draws a placeholder picture for a media path with cairo and pango, encodes it and caches the
 * bytes by path. The path alone fixes the size (by folder), the format (by extension) and the seed
 * (by hash). The seed picks the colours and drives the shapes, so one path always gives one
 * picture. draw layers background, shapes and title, converts the surface to straight RGBA and
 * encodes it. picture and keep share one locked cache.
 */
#include "tools/stand-in/PictureMaker.h"

#include "platform/graphics/Font.h"
#include "platform/graphics/FontMap.h"
#include "platform/graphics/Image.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdint>
#include <memory>
#include <pango/pangocairo.h>
#include <vector>

namespace standin {

namespace {

struct Colour {
    double red, green, blue;
};

// Soft pairs: the gradient runs from the first to the second.
constexpr std::pair<Colour, Colour> palette[] = {
    {{0.99, 0.87, 0.89}, {0.96, 0.76, 0.82}}, // rose
    {{0.99, 0.93, 0.86}, {0.97, 0.83, 0.76}}, // peach
    {{0.91, 0.88, 0.98}, {0.82, 0.78, 0.95}}, // lilac
    {{0.87, 0.95, 0.93}, {0.76, 0.89, 0.87}}, // mint
    {{0.99, 0.96, 0.86}, {0.96, 0.89, 0.74}}, // cream
    {{0.88, 0.93, 0.99}, {0.78, 0.86, 0.97}}, // sky
};
constexpr Colour ink{0.45, 0.30, 0.36};

enum class Format { Jpeg, Png, None };

Format formatOf(const std::string& path) {
    auto dot = path.rfind('.');
    // Only the text after the last dot counts, and it is lowercased: "a.JPG" is Jpeg, and a path
    // with no dot is None.
    std::string extension = dot == std::string::npos ? "" : path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
    if (extension == "jpg" || extension == "jpeg")
        return Format::Jpeg;
    return extension == "png" ? Format::Png : Format::None;
}

// FNV-1a: the picture's seed.
std::uint32_t seedOf(const std::string& path) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : path) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

std::pair<int, int> sizeOf(const std::string& path) {
    if (path.starts_with("/media/promotions/"))
        return {640, 400};
    if (path.starts_with("/media/steps/"))
        return {488, 488};
    if (path.starts_with("/media/looks/"))
        return {600, 600};
    return {300, 300};
}

// Every ";" of a title marks a line break.
std::string lines(std::string title) {
    std::replace(title.begin(), title.end(), ';', '\n');
    return title;
}

void drawBackground(cairo_t* cr, int width, int height, std::uint32_t seed) {
    // seed % 6 picks the pair, and the gradient runs from the top-left corner to the bottom-right.
    auto [from, to] = palette[seed % std::size(palette)];
    auto* gradient = cairo_pattern_create_linear(0, 0, width, height);
    cairo_pattern_add_color_stop_rgb(gradient, 0, from.red, from.green, from.blue);
    cairo_pattern_add_color_stop_rgb(gradient, 1, to.red, to.green, to.blue);
    cairo_set_source(cr, gradient);
    cairo_paint(cr);
    cairo_pattern_destroy(gradient);
}

void drawShapes(cairo_t* cr, int width, int height, std::uint32_t seed) {
    std::uint32_t state = seed;
    // Each call advances a 32-bit linear congruential state and returns its top 24 bits as a
    // fraction in [0, 1).
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / double(1 << 24);
    };
    for (int i = 0; i < 4; ++i) {
        // The radius is 12% to 37% of the shorter side, so 72 to 222 pixels on a 600×600 picture.
        double radius = (0.12 + 0.25 * next()) * std::min(width, height);
        // The centre's y is drawn before its x: the pictures served so far were made in that order.
        double y = next() * height;
        double x = next() * width;
        cairo_arc(cr, x, y, radius, 0, 2 * M_PI);
        // Opacity runs from 0.18 to 0.35. Each circle takes four draws, so adding or moving a draw
        // changes every later circle.
        cairo_set_source_rgba(cr, 1, 1, 1, 0.18 + 0.17 * next());
        cairo_fill(cr);
    }
    // A white band over the bottom 34% carries the title, and drawTitle uses the same fraction.
    double band = height * 0.34;
    cairo_rectangle(cr, 0, height - band, width, band);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_fill(cr);
}

// The stand-in's own font map: an app in the same process draws with the shared one on its main thread
// meanwhile, and a pango font map may not be used from two threads at once.
PangoFontMap* standInFontMap() {
    static PangoFontMap* const fontMap = pango_cairo_font_map_new();
    return fontMap;
}

void drawTitle(cairo_t* cr, int width, int height, const std::string& title) {
    std::unique_ptr<PangoContext, decltype(&g_object_unref)> context(
        gfx::FontMap::createContext(standInFontMap()), g_object_unref);
    std::unique_ptr<PangoLayout, decltype(&g_object_unref)> layout(pango_layout_new(context.get()),
                                                                   g_object_unref);
    // The font is 7% of the height, at least 14: 42 on a 600-high picture, 21 on a 300-high one.
    auto font = gfx::FontMap::descriptionFor(gfx::Font("STHeitiSC-Medium", std::max(14.0, height * 0.07)));
    pango_layout_set_font_description(layout.get(), font.get());
    pango_layout_set_text(layout.get(), lines(title).c_str(), -1);
    // The layout is 86% of the width and starts 7% from the left, so centred lines sit
    // mid-picture.
    pango_layout_set_width(layout.get(), static_cast<int>(width * 0.86 * PANGO_SCALE));
    pango_layout_set_alignment(layout.get(), PANGO_ALIGN_CENTER);
    pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    int textWidth = 0;
    int textHeight = 0;
    pango_layout_get_pixel_size(layout.get(), &textWidth, &textHeight);
    double band = height * 0.34;
    // The text is centred in the band: on a 600-high picture the band is 204 high with its middle
    // at 498, and the text starts half its height above that.
    cairo_move_to(cr, width * 0.07, height - band / 2 - textHeight / 2.0);
    cairo_set_source_rgb(cr, ink.red, ink.green, ink.blue);
    pango_cairo_show_layout(cr, layout.get());
}

// Cairo's premultiplied native-endian ARGB to straight RGBA.
gfx::Image imageOf(cairo_surface_t* surface, int width, int height) {
    cairo_surface_flush(surface);
    auto* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        // Each row starts at y × stride, since rows may be padded. Reading a whole uint32 puts
        // alpha in the top byte on either byte order.
        auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            std::uint32_t pixel = row[x];
            std::uint32_t alpha = pixel >> 24;
            auto straight = [alpha](std::uint32_t channel) {
                // Undoes premultiplication: with alpha 128, a stored 64 becomes 64 × 255 / 128 =
                // 127. A transparent pixel becomes 0.
                return static_cast<std::uint8_t>(alpha == 0 ? 0 : std::min(255u, channel * 255 / alpha));
            };
            rgba.push_back(straight((pixel >> 16) & 0xFF));
            rgba.push_back(straight((pixel >> 8) & 0xFF));
            rgba.push_back(straight(pixel & 0xFF));
            rgba.push_back(static_cast<std::uint8_t>(alpha));
        }
    }
    return gfx::Image(width, height, std::move(rgba));
}

} // namespace

std::string PictureMaker::contentType(const std::string& path) {
    // Anything that is not .png, unknown extensions included, is named JPEG.
    return formatOf(path) == Format::Png ? "image/png" : "image/jpeg";
}

std::string PictureMaker::draw(const std::string& path, const std::string& title) const {
    auto [width, height] = sizeOf(path);
    auto seed = seedOf(path);
    auto* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    auto* cr = cairo_create(surface);
    drawBackground(cr, width, height, seed);
    drawShapes(cr, width, height, seed);
    drawTitle(cr, width, height, title);
    cairo_destroy(cr);
    auto image = imageOf(surface, width, height);
    cairo_surface_destroy(surface);
    return formatOf(path) == Format::Png ? image.encodePng() : image.encodeJpeg(0.9);
}

std::optional<std::string> PictureMaker::picture(const std::string& path, const std::string& title) {
    if (formatOf(path) == Format::None)
        return std::nullopt;
    std::lock_guard lock(m_mutex);
    auto found = m_cache.find(path);
    // The cache is keyed by path only, so once a picture is cached, later titles are ignored.
    // Drawing happens under the lock, one picture at a time.
    if (found == m_cache.end())
        found = m_cache.emplace(path, draw(path, title)).first;
    return found->second;
}

} // namespace standin

namespace standin {

void PictureMaker::keep(const std::string& path, std::string bytes) {
    std::lock_guard lock(m_mutex);
    // Replaces whatever is cached under the path, drawn or kept.
    m_cache[path] = std::move(bytes);
}

std::optional<std::string> PictureMaker::kept(const std::string& path) {
    std::lock_guard lock(m_mutex);
    auto found = m_cache.find(path);
    // Finds drawn pictures as well as kept ones, but never draws.
    return found == m_cache.end() ? std::nullopt : std::optional<std::string>(found->second);
}

} // namespace standin
