/*
 * Tests the helper that loads a URL's image into an image view, or into a button's background for
 * one state, through the shared loader. The placeholder appears at once, and a newer request for
 * the same view replaces the pending one. An empty URL or a released view cancels the work. Each
 * completion learns whether the image loaded and whether it came from cache.
 */
#include "platform/services/images/ImageViewLoader.h"
#include "tests/services/ImageLoadingFixture.h"

namespace services_tests {

namespace {

using services::ImageViewLoader;

class ImageViewLoaderTest : public SharedImageLoadingTest {};

TEST_F(ImageViewLoaderTest, ShowsThePlaceholderThenOnlyTheLatestURLsImage) {
    serve(address("first.png"), png(2, 2, 0xff0000ff));
    serve(address("second.png"), png(2, 2, 0x00ff00ff));
    auto view = std::make_shared<ui::ImageView>();
    int firstDone = 0;
    std::vector<std::pair<bool, bool>> secondDone;

    // This completion must never run, because the next call replaces this load for the same view.
    ImageViewLoader::setImage(view, address("first.png"), m_placeholder, [&](bool, bool) { ++firstDone; });
    EXPECT_EQ(view->image(), m_placeholder);
    ImageViewLoader::setImage(view, address("second.png"), m_placeholder, [&](bool loaded, bool fromCache) {
        secondDone.emplace_back(loaded, fromCache);
    });
    ASSERT_TRUE(waitUntil("the second load", [&] { return !secondDone.empty(); }));
    // Running the loop until idle after the second load gives a late first completion the chance
    // to show up.
    loop().runUntilIdle();

    EXPECT_EQ(firstDone, 0);
    // Loaded and not from cache, because the picture was downloaded.
    EXPECT_EQ(secondDone, (std::vector<std::pair<bool, bool>>{{true, false}}));
    ASSERT_TRUE(view->image().bitmap);
    EXPECT_EQ(view->image().bitmap->pixelAt(0, 0), 0x00ff00ffu);

    // The same URL again comes from memory; a failed load leaves the placeholder.
    secondDone.clear();
    auto other = std::make_shared<ui::ImageView>();
    // A different view asking for the same URL gets the picture from memory, giving {true, true}.
    ImageViewLoader::setImage(other, address("second.png"), {}, [&](bool loaded, bool fromCache) {
        secondDone.emplace_back(loaded, fromCache);
    });
    // missing.png has no scripted response, so the load fails, the completion gets {false, false}
    // and the view keeps its placeholder.
    ImageViewLoader::setImage(view, address("missing.png"), m_placeholder, [&](bool loaded, bool fromCache) {
        secondDone.emplace_back(loaded, fromCache);
    });
    ASSERT_TRUE(waitUntil("both second loads", [&] { return secondDone.size() == 2; }));
    EXPECT_EQ(secondDone, (std::vector<std::pair<bool, bool>>{{true, true}, {false, false}}));
    EXPECT_EQ(other->image().bitmap->pixelAt(0, 0), 0x00ff00ffu);
    EXPECT_EQ(view->image(), m_placeholder);
}

TEST_F(ImageViewLoaderTest, NoURLAndLostViewsStartOrFinishNoLoad) {
    serve(address("a.png"), png(2, 2, 0xff0000ff));
    auto view = std::make_shared<ui::ImageView>();
    bool told = false;
    ImageViewLoader::setImage(view, address("a.png"), {}, [&](bool, bool) { told = true; });
    // The empty URL cancels the pending a.png load, whose completion never runs, and shows the
    // placeholder.
    ImageViewLoader::setImage(view, "", m_placeholder);
    EXPECT_EQ(view->image(), m_placeholder);

    auto lost = std::make_shared<ui::ImageView>();
    ImageViewLoader::setImage(lost, address("b.png"), {}, [&](bool, bool) { told = true; });
    // The view is released before the loop runs, and no request for b.png is ever made.
    lost.reset();

    bool laterDone = false;
    auto later = std::make_shared<ui::ImageView>();
    // This served load acts as a marker: once it finishes, the loop has had turns in which the
    // cancelled loads could have reported.
    ImageViewLoader::setImage(later, address("a.png"), {}, [&](bool, bool) { laterDone = true; });
    ASSERT_TRUE(waitUntil("the later load", [&] { return laterDone; }));
    loop().runUntilIdle();
    EXPECT_FALSE(told);
    EXPECT_EQ(view->image(), m_placeholder);
    EXPECT_EQ(requestsFor(address("b.png")), 0u);
}

TEST_F(ImageViewLoaderTest, FillsAButtonsBackgroundBesideItsImageView) {
    serve(address("photo.png"), png(2, 2, 0x0000ffff));
    serve(address("icon.png"), png(2, 2, 0xff0000ff));
    auto button = std::make_shared<ui::Button>();
    std::vector<bool> backgroundDone;
    bool imageDone = false;

    ImageViewLoader::setBackgroundImage(button, address("photo.png"), ui::StateHighlighted, m_placeholder,
                                        [&](bool loaded, bool) { backgroundDone.push_back(loaded); });
    // The placeholder is set for the state straight away, before the loop runs.
    EXPECT_EQ(button->backgroundImageForState(ui::StateHighlighted), m_placeholder);
    // The button's own image view loads separately from its background, and both are checked.
    ImageViewLoader::setImage(button->imageView(), address("icon.png"), {},
                              [&](bool, bool) { imageDone = true; });
    ASSERT_TRUE(
        waitUntil("the image and the background", [&] { return imageDone && !backgroundDone.empty(); }));
    EXPECT_EQ(button->backgroundImageForState(ui::StateHighlighted)->bitmap->pixelAt(0, 0), 0x0000ffffu);
    EXPECT_EQ(button->imageView()->image().bitmap->pixelAt(0, 0), 0xff0000ffu);

    // Without a placeholder the state has no background until the picture comes, and keeps none when it
    // does not.
    ImageViewLoader::setBackgroundImage(button, address("missing.png"), ui::StateHighlighted, {},
                                        [&](bool loaded, bool) { backgroundDone.push_back(loaded); });
    // Without a placeholder, the earlier background for the state is cleared at once, and the
    // failed load leaves it empty.
    EXPECT_FALSE(button->backgroundImageForState(ui::StateHighlighted).has_value());
    ASSERT_TRUE(waitUntil("both backgrounds", [&] { return backgroundDone.size() == 2; }));
    EXPECT_EQ(backgroundDone, (std::vector<bool>{true, false}));
    EXPECT_FALSE(button->backgroundImageForState(ui::StateHighlighted).has_value());
}

} // namespace

} // namespace services_tests
