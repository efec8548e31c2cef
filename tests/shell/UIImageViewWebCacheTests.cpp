/*
 * Tests UIImageViewWebCache, which loads an image from a URL into an ImageView. While the load
 * runs, it shows an animated loading overlay subview, tagged loadingOverlayTag. The shared
 * image-loading fixture serves PNGs at addresses, counts requests and lets a test wait on the
 * loop. Each test checks one part of the flow: the overlay's geometry, replacement by a later
 * load, the empty-URL case, and the success, failure and cancel callbacks.
 */
#include "platform/services/images/RemoteImageLoader.h"
#include "shell/UIImageViewWebCache.h"
#include "tests/services/ImageLoadingFixture.h"

#include <gtest/gtest.h>

namespace {

namespace webCache = UIImageViewWebCache;

size_t overlayCount(const ui::View& view) {
    size_t count = 0;
    for (const auto& subview : view.subviews())
        count += subview->tag() == webCache::loadingOverlayTag ? 1 : 0;
    return count;
}

class UIImageViewWebCacheTest : public services_tests::SharedImageLoadingTest {
protected:
    static std::uint32_t shownPixel(const ui::ImageView& view) {
        // Zero stands for a view that has no bitmap shown.
        return view.image().bitmap ? view.image().bitmap->pixelAt(0, 0) : 0;
    }
};

TEST_F(UIImageViewWebCacheTest, OverlayIsSizedAndPlacedFromTheViewsFrame) {
    struct Case {
        ui::Size size;
        ui::Rect overlay;
        ui::Point center;
    };
    // Expected sizes follow the view's width: the overlay is 11/96 of it wide (300 gives 34.375)
    // and 11/16 of that high (23.6328125). Centres past 150 and 160 show the frame origin (5, 7)
    // is part of the sum.
    const Case cases[] = {
        {{300, 200}, {0, 0, 34.375, 23.6328125}, {157.8125, 98.18359375}},
        {{320, 320}, {0, 0, 36.6667, 25.2083}, {168.3333, 163.3958}},
    };
    for (const auto& c : cases) {
        auto view = std::make_shared<ui::ImageView>(ui::Rect{{5, 7}, c.size});
        // Nothing is served at slow.png, so the load stays pending while the overlay is checked.
        webCache::setImageWithURL(view, address("slow.png"));
        auto overlay = webCache::loadingOverlay(*view);
        ASSERT_TRUE(overlay);
        EXPECT_NEAR(overlay->frame().width(), c.overlay.width(), 1e-4);
        EXPECT_NEAR(overlay->frame().height(), c.overlay.height(), 1e-4);
        EXPECT_NEAR(overlay->center().x, c.center.x, 1e-4);
        EXPECT_NEAR(overlay->center().y, c.center.y, 1e-4);
        EXPECT_FALSE(overlay->animationImages().empty());
        EXPECT_TRUE(overlay->isAnimating());
        EXPECT_EQ(view->subviews().back(), overlay);
        // Cancelled so that the pending load does not outlive the case.
        webCache::cancel(view);
    }
}

TEST_F(UIImageViewWebCacheTest, ASecondLoadLeavesOneOverlayAndShowsOnlyTheSecondImage) {
    serve(address("first.png"), png(2, 2, 0xff0000ff));
    serve(address("second.png"), png(2, 2, 0x00ff00ff));
    auto view = std::make_shared<ui::ImageView>(ui::Rect{0, 0, 300, 200});
    webCache::setImageWithURL(view, address("first.png"), m_placeholder);
    // The second load replaces the first, so there is still only one overlay, and the placeholder
    // shows until it finishes.
    webCache::setImageWithURL(view, address("second.png"), m_placeholder);
    EXPECT_EQ(overlayCount(*view), 1u);
    EXPECT_EQ(view->image(), m_placeholder);

    ASSERT_TRUE(waitUntil("the loading overlay to go", [&] { return overlayCount(*view) == 0; }));
    // The overlay can go before the image is applied, so the loop runs once more before the pixel
    // is read.
    loop().runUntilIdle();
    // Green proves the first load's red image never overwrote the second.
    EXPECT_EQ(shownPixel(*view), 0x00ff00ffu);
    EXPECT_TRUE(view->needsLayout());
}

TEST_F(UIImageViewWebCacheTest, NoURLShowsThePlaceholderWithNoOverlayAndNoLoad) {
    auto view = std::make_shared<ui::ImageView>(ui::Rect{0, 0, 300, 200});
    // An empty URL sets the placeholder at once and makes no request.
    webCache::setImageWithURL(view, "", m_placeholder);
    loop().runUntilIdle();
    EXPECT_EQ(view->image(), m_placeholder);
    EXPECT_EQ(overlayCount(*view), 0u);
    EXPECT_TRUE(m_transport->requests().empty());
}

TEST_F(UIImageViewWebCacheTest, HandlersHearHowTheLoadEnded) {
    serve(address("a.png"), png(2, 2, 0x0000ffff));
    auto first = std::make_shared<ui::ImageView>(ui::Rect{0, 0, 300, 200});
    int successes = 0;
    int failures = 0;
    auto success = [&](const ui::Image& image) {
        ++successes;
        EXPECT_TRUE(image.bitmap);
    };
    auto failure = [&] { ++failures; };
    webCache::setImageWithURL(first, address("a.png"), success, failure);
    ASSERT_TRUE(waitUntil("the first success", [&] { return successes == 1; }));

    // From the cache: the overlay is there until the finish callback, which comes on the loop.
    auto cached = std::make_shared<ui::ImageView>(ui::Rect{0, 0, 320, 320});
    webCache::setImageWithURL(cached, address("a.png"), success, failure);
    // Even when the image comes from the cache, the overlay is added first and removed only in the
    // callback queued on the loop.
    EXPECT_EQ(overlayCount(*cached), 1u);
    ASSERT_TRUE(waitUntil("the second success", [&] { return successes == 2; }));
    EXPECT_EQ(overlayCount(*cached), 0u);
    EXPECT_EQ(shownPixel(*cached), 0x0000ffffu);
    // The second view was served from the cache, so there is one request for both views.
    EXPECT_EQ(requestsFor(address("a.png")), 1u);

    // A failed load keeps the placeholder and the overlay; a cancelled one tells nobody.
    auto failed = std::make_shared<ui::ImageView>(ui::Rect{0, 0, 300, 200});
    // This overload takes the placeholder before the two handlers.
    webCache::setImageWithURL(failed, address("missing.png"), m_placeholder, success, failure);
    ASSERT_TRUE(waitUntil("the failure", [&] { return failures == 1; }));
    EXPECT_EQ(failed->image(), m_placeholder);
    // On failure the overlay stays on the view.
    EXPECT_EQ(overlayCount(*failed), 1u);

    auto cancelled = std::make_shared<ui::ImageView>(ui::Rect{0, 0, 300, 200});
    webCache::setImageWithURL(cancelled, address("a.png"), success, failure);
    // Cancelled at once: neither handler runs, and the counts stay at two successes and one
    // failure.
    webCache::cancel(cancelled);
    loop().runUntilIdle();
    EXPECT_EQ(successes, 2);
    EXPECT_EQ(failures, 1);
    // Cancelling leaves the overlay in place.
    EXPECT_EQ(overlayCount(*cancelled), 1u);
}

} // namespace
