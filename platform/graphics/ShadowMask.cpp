/*
 * Makes blurred alpha masks of rounded rectangles for shadows and keeps them in a process-wide
 * cache keyed by size, corner radius, blur and scale. makeShadowMask fills the shape through
 * addRoundedPath with cairo, copies the A8 pixels out, blurs them with three rounds of horizontal
 * and vertical box passes, and writes them back.
 */
#include "platform/graphics/ShadowMask.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace gfx {

namespace {

// The shadow masks are kept, bounded by forgetting them all past a number.
constexpr size_t maximumCachedShadows = 128;

using MaskPtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// Three box blurs in a row come close to a gaussian one.
void boxBlur(std::vector<std::uint8_t>& pixels, int width, int height, int radius, bool horizontal) {
    int length = horizontal ? width : height;
    int lines = horizontal ? height : width;
    // Each line is copied first because the sliding sum reads the original values while at()
    // overwrites them in place.
    std::vector<std::uint8_t> line(static_cast<size_t>(length));
    for (int lineIndex = 0; lineIndex < lines; ++lineIndex) {
        auto at = [&](int i) -> std::uint8_t& {
            return horizontal ? pixels[static_cast<size_t>(lineIndex) * width + i]
                              : pixels[static_cast<size_t>(i) * width + lineIndex];
        };
        for (int i = 0; i < length; ++i)
            line[i] = at(i);
        int sum = 0;
        // Pixels beyond the ends count as 0, so edges fade towards transparent. The sum is divided
        // by the full window even there.
        for (int i = -radius; i <= radius; ++i)
            sum += (i >= 0 && i < length) ? line[i] : 0;
        int window = 2 * radius + 1;
        for (int i = 0; i < length; ++i) {
            at(i) = static_cast<std::uint8_t>(sum / window);
            int outgoing = i - radius;
            int incoming = i + radius + 1;
            // Slides the window one step: adds the pixel entering at i+radius+1 and drops the one
            // leaving at i-radius.
            sum += (incoming < length ? line[incoming] : 0) - (outgoing >= 0 ? line[outgoing] : 0);
        }
    }
}

MaskPtr makeShadowMask(Rect shape, double radius, double blur, double scale) {
    // A margin of 2*blur on each side gives the blur room. A 100 by 50 shape with blur 8 at scale
    // 2 makes a 264 by 164 mask.
    int width = static_cast<int>(std::ceil((shape.width + 4 * blur) * scale));
    int height = static_cast<int>(std::ceil((shape.height + 4 * blur) * scale));
    MaskPtr surface(cairo_image_surface_create(CAIRO_FORMAT_A8, width, height), cairo_surface_destroy);
    auto* context = cairo_create(surface.get());
    cairo_scale(context, scale, scale);
    addRoundedPath(context, {2 * blur, 2 * blur, shape.width, shape.height}, radius);
    cairo_fill(context);
    cairo_destroy(context);
    // The surface is flushed before its data is read and marked dirty after it is written, so
    // cairo and the bytes agree.
    cairo_surface_flush(surface.get());

    int stride = cairo_image_surface_get_stride(surface.get());
    auto* data = cairo_image_surface_get_data(surface.get());
    // Rows are packed at width here because cairo's stride can be wider.
    std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * height);
    for (int row = 0; row < height; ++row)
        std::memcpy(&pixels[static_cast<size_t>(row) * width], data + static_cast<size_t>(row) * stride,
                    width);
    // Three box passes, each about a third of the blur. Blur 8 at scale 2 gives lround(5.33) = 5.
    int boxRadius = std::max(1, static_cast<int>(std::lround(blur * scale / 3)));
    for (int pass = 0; pass < 3; ++pass) {
        boxBlur(pixels, width, height, boxRadius, true);
        boxBlur(pixels, width, height, boxRadius, false);
    }
    for (int row = 0; row < height; ++row)
        std::memcpy(data + static_cast<size_t>(row) * stride, &pixels[static_cast<size_t>(row) * width],
                    width);
    cairo_surface_mark_dirty(surface.get());
    cairo_surface_set_device_scale(surface.get(), scale, scale);
    return surface;
}

} // namespace

void addRoundedPath(cairo_t* context, Rect rect, double radius) {
    // The radius is capped at half the shorter side: a 100 by 50 rectangle with radius 40 rounds
    // by 25.
    double r = std::clamp(radius, 0.0, std::min(rect.width, rect.height) / 2);
    if (r <= 0) {
        cairo_rectangle(context, rect.x, rect.y, rect.width, rect.height);
        return;
    }
    // A new subpath keeps the first arc from joining a line drawn from the previous current point.
    cairo_new_sub_path(context);
    cairo_arc(context, rect.maxX() - r, rect.y + r, r, -M_PI / 2, 0);
    cairo_arc(context, rect.maxX() - r, rect.maxY() - r, r, 0, M_PI / 2);
    cairo_arc(context, rect.x + r, rect.maxY() - r, r, M_PI / 2, M_PI);
    cairo_arc(context, rect.x + r, rect.y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(context);
}

cairo_surface_t* shadowMaskFor(Rect shape, double radius, double blur, double scale) {
    static std::unordered_map<std::string, MaskPtr> cache;
    std::string key;
    for (double number : {shape.width, shape.height, radius, blur, scale})
        key += std::to_string(std::lround(number * 16)) + ',';
    auto found = cache.find(key);
    if (found != cache.end())
        return found->second.get();
    if (cache.size() >= maximumCachedShadows)
        cache.clear();
    return cache.emplace(std::move(key), makeShadowMask(shape, radius, blur, scale)).first->second.get();
}

} // namespace gfx
