/*
 * Keeps views' content and shadow bitmaps, and one strip, between frames, and repaints each only
 * when its key changes. drawContent and drawShadow find the view's entry through kindsOf, which
 * stamps it with the current frame. They then hand the bitmap to compose, which repaints it if
 * stale and composites it where the canvas transform puts the view. Each shadow bitmap that
 * compose makes is listed by key, so another view with an equal key at the same scale takes it
 * instead of blurring again. endFrame is called once per frame: it drops entries of gone or
 * long-unseen views, trims to the byte bound and advances the frame counter.
 */
#include "platform/ui/LayerCache.h"

#include "platform/ui/PainterSupport.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <typeinfo>
#include <vector>

namespace ui {

namespace {

// A view that stood still this many frames has come to rest.
constexpr int framesToRest = 2;

// Compares all six coefficients exactly, so any change, however small, resets a bitmap's count of
// still frames.
bool operator==(const gfx::AffineTransform& a, const gfx::AffineTransform& b) {
    return a.xx == b.xx && a.yx == b.yx && a.xy == b.xy && a.yy == b.yy && a.x0 == b.x0 && a.y0 == b.y0;
}

// A value within 1e-6 of an integer counts as whole: 12.0000004 is whole, 12.01 is not.
bool isWhole(double x) {
    return std::abs(x - std::round(x)) < 1e-6;
}

// Whether the extent, where the transform puts it, begins and ends on whole pixels: kept pixels show it as
// drawing it there would, where a soft edge of its content would meet a soft edge of a clip otherwise.
bool onWholePixels(const gfx::AffineTransform& placement, Rect extent, double scale) {
    // For example, x0 of 10, extent x of -3 and scale 2 give 10 - 6 = 4, which is whole.
    return isWhole(placement.x0 + extent.x() * scale) && isWhole(placement.y0 + extent.y() * scale) &&
           isWhole(extent.width() * scale) && isWhole(extent.height() * scale);
}

// The bitmap's pixels but those wholly inside the covered rectangle (in the bitmap's pixels): the strips
// above, below, left and right of it.
std::vector<gfx::Rect> partsAround(const gfx::Canvas& bitmap, gfx::Rect covered) {
    // Covered edges round inward (ceil for left and top, floor for right and bottom), so a partly
    // covered pixel is still drawn: x from 2.5 to 7.5 leaves out only columns 3 to 6. Clamping
    // right and bottom to at least left and top keeps every strip's size non-negative.
    double width = bitmap.pixelWidth();
    double height = bitmap.pixelHeight();
    double left = std::clamp(std::ceil(covered.x), 0.0, width);
    double top = std::clamp(std::ceil(covered.y), 0.0, height);
    double right = std::clamp(std::floor(covered.maxX()), left, width);
    double bottom = std::clamp(std::floor(covered.maxY()), top, height);
    return {{0, 0, width, top},
            {0, bottom, width, height - bottom},
            {0, top, left, bottom - top},
            {right, top, width - right, bottom - top}};
}

} // namespace

LayerCache::LayerCache() = default;

LayerCache::~LayerCache() = default;

// A shared bitmap counts its share with each view that keeps it.
size_t LayerCache::Kept::bytes() const {
    if (!bitmap)
        return 0;
    // For example, a stride of 400 bytes and 100 rows held by two views count 20000 bytes with
    // each.
    return static_cast<size_t>(bitmap->stride()) * static_cast<size_t>(bitmap->pixelHeight()) /
           static_cast<size_t>(bitmap.use_count());
}

LayerCache::Kinds& LayerCache::kindsOf(const View& view) {
    // operator[] makes a default entry for a view not seen before.
    auto& kinds = m_views[&view];
    // A view made where a gone one was starts afresh.
    if (kinds.isGone())
        kinds = Kinds{};
    // A view is retried until a shared pointer is found holding it. A view no shared pointer holds
    // stays unowned and is never counted as gone, so only age or the byte bound drops its entry.
    if (!kinds.owned) {
        kinds.owner = view.weak_from_this();
        kinds.owned = !kinds.owner.expired();
    }
    // This frame stamp is what endFrame and dropLongestUnseen read to tell how long ago the view
    // was drawn.
    kinds.frame = m_frame;
    return kinds;
}

bool LayerCache::drawContent(gfx::Canvas& canvas, View& view, const ViewPainter& painter) {
    auto state = painter.contentState(view);
    if (!state.draws)
        return true;
    Size size = view.bounds().size;
    // A keepable view with no area has nothing to draw, so the call counts as done.
    if (state.keepable && (size.width <= 0 || size.height <= 0))
        return true;
    double scale = canvas.scale();
    // For example, 320 by 568 points at scale 2 is 727,040 pixels, under the 2,908,160 bound.
    // Content that is not keepable is also counted as unkept and left to the caller.
    if (!state.keepable || size.width * size.height * scale * scale > maximumPixels) {
        ++m_unkept;
        return false;
    }
    auto& kinds = kindsOf(view);
    ContentKey key{view.displayStamp(), state.identity, size};
    // A change of stamp, identity or size makes the kept bitmap stale and repaints it.
    bool current = kinds.contentKey == key;
    kinds.contentKey = key;
    // A picture shown one pixel for one is kept as it is, not copied.
    if (!current || !kinds.content.bitmap) {
        if (auto picture = painter.contentPicture(view, scale)) {
            // ownsPixels false keeps compose from ever painting into the picture's pixels. Marking
            // the bitmap current makes compose composite it without calling paintContent.
            kinds.content.bitmap = std::make_shared<gfx::Canvas>(std::move(picture), scale);
            kinds.content.ownsPixels = false;
            kinds.content.origin = {0, 0};
            current = true;
        }
    }
    bool composed = compose(canvas, kinds.content, current, {0, 0, size.width, size.height}, std::nullopt,
                            [&](gfx::Canvas& bitmap) { painter.paintContent(bitmap, view); });
    // compose refuses only for a view at rest between pixels, which is left to the caller.
    m_unkept += composed ? 0 : 1;
    return composed;
}

void LayerCache::drawShadow(gfx::Canvas& canvas, View& view, Size size, double reach,
                            std::optional<Rect> covered, const Paint& paint) {
    const Layer& layer = view.layer();
    // The extent grows by reach on every side: size 100 by 50 with reach 6 gives -6, -6, 112, 62.
    Rect extent{-reach, -reach, size.width + 2 * reach, size.height + 2 * reach};
    double scale = canvas.scale();
    if (extent.width() * extent.height() * scale * scale > maximumPixels) {
        ++m_unkept;
        return paint(canvas);
    }
    auto& kinds = kindsOf(view);
    ShadowKey key{layer.shadowColor,
                  layer.shadowOffset,
                  layer.shadowRadius,
                  layer.shadowOpacity,
                  layer.shadowPath,
                  layer.cornerRadius,
                  size};
    // A matching key is not enough: a bitmap dropped while at rest must be drawn again.
    bool current = kinds.shadowKey == key && kinds.shadow.bitmap;
    kinds.shadowKey = key;
    if (!current) {
        if (auto shared = sharedShadow(key, scale)) {
            kinds.shadow.bitmap = std::move(shared);
            kinds.shadow.ownsPixels = false;
            // The origin comes from this view's extent, just as compose sets it for a bitmap of
            // its own.
            kinds.shadow.origin = {-extent.x() * scale, -extent.y() * scale};
            current = true;
        }
    }
    // If the pointer changes, compose painted a fresh bitmap. That bitmap is listed for sharing
    // and marked as not owned, so no later repaint draws over pixels other views may show.
    auto* before = kinds.shadow.bitmap.get();
    if (!compose(canvas, kinds.shadow, current, extent, covered, paint)) {
        ++m_unkept;
        paint(canvas);
    } else if (kinds.shadow.bitmap.get() != before) {
        m_shadows.emplace_back(key, kinds.shadow.bitmap);
        kinds.shadow.ownsPixels = false;
    }
}

std::shared_ptr<gfx::Canvas> LayerCache::sharedShadow(const ShadowKey& key, double scale) const {
    // lock skips bitmaps no view keeps any more. The scale must match, since the pixels were drawn
    // at one scale.
    for (auto& [kept, bitmap] : m_shadows) {
        auto shared = kept == key ? bitmap.lock() : nullptr;
        if (shared && shared->scale() == scale)
            return shared;
    }
    return nullptr;
}

void LayerCache::drawStrip(gfx::Canvas& canvas, Rect area, const std::string& key, const Paint& paint) {
    // Only one strip is kept, and a key unlike the last frame's repaints it.
    bool current = m_stripKey == key;
    m_stripKey = key;
    if (!compose(canvas, m_strip, current, area, std::nullopt, paint)) {
        ++m_unkept;
        paint(canvas);
    }
}

bool LayerCache::compose(gfx::Canvas& canvas, Kept& kept, bool current, Rect extent,
                         std::optional<Rect> covered, const Paint& paint) {
    double scale = canvas.scale();
    auto placement = canvas.transform();
    bool moves = onlyMoves(placement, scale);
    // This counts frames in a row with the same placement. A new placement gives 0, then 1, then
    // 2, so the third frame at one spot is at rest.
    kept.stillFrames = kept.placement == placement ? kept.stillFrames + 1 : 0;
    kept.placement = placement;
    bool atRest = kept.stillFrames >= framesToRest;
    // At rest off whole pixels, kept pixels could differ from a fresh draw, so false sends the
    // caller to draw directly.
    if (moves && atRest && !onWholePixels(placement, extent, scale)) {
        // Drawn anew while it rests there; the bitmap stays for when it moves on, while it shows what the
        // view does.
        if (!current)
            kept.bitmap.reset();
        return false;
    }
    if (!kept.bitmap || !current) {
        // A bitmap of its own of the size is drawn over, not made again.
        bool reusable = kept.ownsPixels && kept.bitmap.use_count() == 1 &&
                        kept.bitmap->width() == extent.width() && kept.bitmap->height() == extent.height() &&
                        kept.bitmap->scale() == scale;
        // Otherwise a new canvas of the extent's size is made, so a shared bitmap or a picture's
        // pixels are never painted into.
        if (!reusable)
            kept.bitmap = std::make_shared<gfx::Canvas>(extent.width(), extent.height(), scale);
        kept.ownsPixels = true;
        // The bitmap is cleared to transparent, then translated so the extent's top left lands on
        // pixel 0,0: an extent x of -6 at scale 2 gives origin 12.
        kept.bitmap->reset({0, 0, 0, 0});
        kept.origin = {-extent.x() * scale, -extent.y() * scale};
        kept.bitmap->translate(-extent.x(), -extent.y());
        paint(*kept.bitmap);
        ++m_drawn;
    }
    std::vector<gfx::Rect> parts;
    if (covered) {
        // covered becomes the bitmap's pixels, offset by the origin, so only pixels the view's
        // opaque paint will hide are left out.
        parts = partsAround(*kept.bitmap,
                            {kept.origin.x + covered->x() * scale, kept.origin.y + covered->y() * scale,
                             covered->width() * scale, covered->height() * scale});
    }
    if (moves) {
        // The bitmap is copied at whole pixels: x0 of 100.4 with origin 12 lands at round(88.4) =
        // 88.
        canvas.drawPixels(*kept.bitmap, static_cast<int>(std::lround(placement.x0 - kept.origin.x)),
                          static_cast<int>(std::lround(placement.y0 - kept.origin.y)), parts);
    } else {
        canvas.drawPixelsTransformed(*kept.bitmap, kept.origin, parts,
                                     atRest ? gfx::Resampling::Bilinear : gfx::Resampling::Nearest);
    }
    return true;
}

size_t LayerCache::byteCount() const {
    size_t bytes = 0;
    for (auto& [view, kinds] : m_views)
        bytes += kinds.bytes();
    return bytes;
}

void LayerCache::endFrame() {
    std::erase_if(m_views, [this](const auto& entry) {
        // For example, at frame 1000 a view last drawn at frame 399 is 601 frames old, past
        // retainedFrames, and goes.
        return entry.second.isGone() || m_frame - entry.second.frame > retainedFrames;
    });
    // This runs before m_frame advances, so views drawn this frame still carry the current frame
    // and are spared.
    dropLongestUnseen();
    // Shadow entries whose bitmap no view holds any more are dropped here.
    std::erase_if(m_shadows, [](const auto& shadow) { return shadow.second.expired(); });
    ++m_frame;
}

void LayerCache::dropLongestUnseen() {
    size_t bytes = byteCount();
    if (bytes <= m_maximumBytes)
        return;
    std::vector<std::pair<std::uint64_t, const View*>> unseen;
    for (auto& [view, kinds] : m_views) {
        // Only views not drawn this frame may go, so if those are not enough the cache stays above
        // the bound.
        if (kinds.frame != m_frame)
            unseen.emplace_back(kinds.frame, view);
    }
    // Sorting the pairs puts the lowest frame, the longest unseen, first.
    std::sort(unseen.begin(), unseen.end());
    for (auto it = unseen.begin(); it != unseen.end() && bytes > m_maximumBytes; ++it) {
        // This subtracts the view's counted share, while a shared bitmap's other shares stay
        // counted with their holders.
        bytes -= m_views[it->second].bytes();
        m_views.erase(it->second);
    }
}

} // namespace ui
