#pragma once

#include "platform/graphics/Canvas.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Layer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace core {
class Object;
}

namespace ui {

class View;
class ViewPainter;

// What views draw of themselves (their shadow, and the content the painter draws for the known kinds:
// text, pictures, stars...), kept as bitmaps between frames and drawn again only when it changes. A kept
// bitmap goes where the view is now: at the nearest whole pixel while the view moves, resampled under a
// transform that scales or turns it (from the nearest pixel while it moves, blended at rest). At rest on
// whole pixels, the kept pixels are those that drawing anew would give (but for the last bit where soft
// edges of shapes overlap); a view at rest between pixels is drawn anew each frame. A view out of sight
// keeps its bitmaps for a while, for when it comes back (a carousel's item, a table's cell), within a bound
// on all their bytes; a view that is gone (its screen closed) gives its bitmaps back at the frame's end.
// Views with alike shadows (the cells of a list, a carousel's pages) share one bitmap of it: a new cell's
// shadow is not blurred again. A picture that is all of a view's content, shown one pixel for one (a
// screen's background), is kept as its own pixels, not copied.
class LayerCache {
public:
    // Bitmaps larger than this are not kept.
    static constexpr double maximumPixels = 4 * 640 * 1136;
    // The bitmaps of views that no frame drew for this many frames go, and the longest unseen go first
    // while all of them take more than the bound's bytes.
    static constexpr std::uint64_t retainedFrames = 600;
    static constexpr size_t defaultMaximumBytes = size_t{8} << 20;

    using Paint = std::function<void(gfx::Canvas&)>;

    LayerCache();
    ~LayerCache();
    LayerCache(const LayerCache&) = delete;
    LayerCache& operator=(const LayerCache&) = delete;

    // Draws the view's content onto the canvas, whose origin is the view's top left; false when the content
    // is not to be kept (it moves with the clock, say) or not now, for the caller to draw it.
    bool drawContent(gfx::Canvas& canvas, View& view, const ViewPainter& painter);
    // Draws the shadow of the view, shown at the size, which `paint` draws reaching the distance past it;
    // what the view covers with opaque paint after it (in its own points) is left out.
    void drawShadow(gfx::Canvas& canvas, View& view, Size size, double reach, std::optional<Rect> covered,
                    const Paint& paint);
    // Draws a strip over the window's coordinates (the status bar) that `paint` draws and the key tells
    // apart from the strip of an earlier frame.
    void drawStrip(gfx::Canvas& canvas, Rect area, const std::string& key, const Paint& paint);
    // Ends a frame: lets go of the bitmaps that are kept no longer.
    void endFrame();

    size_t maximumBytes() const { return m_maximumBytes; }
    void setMaximumBytes(size_t bytes) { m_maximumBytes = bytes; }

    size_t viewCount() const { return m_views.size(); }
    size_t byteCount() const;
    // How many bitmaps were drawn since the cache was made.
    std::uint64_t drawnCount() const { return m_drawn; }
    // How many times content or a shadow was drawn straight onto the frame instead, not kept.
    std::uint64_t unkeptCount() const { return m_unkept; }

private:
    struct Kept {
        // Shared by views whose shadows are alike; never drawn into once composited.
        std::shared_ptr<gfx::Canvas> bitmap;
        // The view's top left, in the bitmap's pixels.
        gfx::Point origin;
        // Where the last frame put the view, and for how many frames before it stood there too.
        gfx::AffineTransform placement;
        int stillFrames{0};
        // The bitmap was made for this view alone (not a picture's own pixels, nor a shared shadow), so that
        // drawing anew may draw over it.
        bool ownsPixels{false};

        size_t bytes() const;
    };
    struct ContentKey {
        std::uint64_t stamp{0};
        std::uintptr_t identity{0};
        Size size;
        bool operator==(const ContentKey&) const = default;
    };
    struct ShadowKey {
        Color color;
        Size offset;
        double radius{0};
        double opacity{0};
        std::optional<Rect> path;
        double cornerRadius{0};
        Size size;
        bool operator==(const ShadowKey&) const = default;
    };
    struct Kinds {
        // The view, to tell when it is gone; empty for a view no shared pointer holds.
        std::weak_ptr<const core::Object> owner;
        bool owned{false};
        Kept content;
        ContentKey contentKey;
        Kept shadow;
        ShadowKey shadowKey;
        std::uint64_t frame{0};

        size_t bytes() const { return content.bytes() + shadow.bytes(); }
        bool isGone() const { return owned && owner.expired(); }
    };

    Kinds& kindsOf(const View& view);
    void dropLongestUnseen();
    // A bitmap of the shadow that another view keeps, or none.
    std::shared_ptr<gfx::Canvas> sharedShadow(const ShadowKey& key, double scale) const;
    // Draws the bitmap anew with `paint` when it is not current, then composites it but for what is
    // covered; false, drawing nothing, for a view at rest between pixels.
    bool compose(gfx::Canvas& canvas, Kept& kept, bool current, Rect extent, std::optional<Rect> covered,
                 const Paint& paint);

    std::unordered_map<const View*, Kinds> m_views;
    // The shadows' bitmaps that views keep, by what they show.
    std::vector<std::pair<ShadowKey, std::weak_ptr<gfx::Canvas>>> m_shadows;
    std::string m_stripKey;
    Kept m_strip;
    std::uint64_t m_frame{1};
    std::uint64_t m_drawn{0};
    size_t m_maximumBytes{defaultMaximumBytes};
    std::uint64_t m_unkept{0};
};

} // namespace ui
