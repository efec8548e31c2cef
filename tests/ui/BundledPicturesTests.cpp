/*
 * Checks every bundled picture recipe against the resource folder. Each must load by name as a
 * scale-2 bitmap with the recipe's point size and at least one pixel that is not transparent.
 * Names without an extension must also have a single-density png or jpg at that size. The loading
 * animation must have the declared number of frames, each of the declared size and differing from
 * the first. Every lettered badge's ink must contrast with its fill. Setup points resources at the
 * source tree and clears the image catalog before and after each test, so no cached image leaks
 * between tests.
 */
#include "platform/graphics/Image.h"
#include "platform/ui/ImageCatalog.h"
#include "tests/integration/TextContrast.h"
#include "tests/ui/UiFixture.h"
#include "tools/pictures/PictureRecipes.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

class BundledPicturesTest : public testing_support::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ui::Resources::setFolder(fs::path(BRV_SOURCE_DIR) / "resources");
        ui::ImageCatalog::clear();
    }
    void TearDown() override {
        ui::ImageCatalog::clear();
        UiTest::TearDown();
    }

    static bool hasVisiblePixel(const gfx::Image& image) {
        auto pixels = image.rgba();
        // The bytes are RGBA, so alpha is every fourth byte starting at index 3. Any non-zero
        // alpha counts as visible, so only a fully transparent image fails.
        for (size_t alpha = 3; alpha < pixels.size(); alpha += 4) {
            if (pixels[alpha] != 0)
                return true;
        }
        return false;
    }
};

TEST_F(BundledPicturesTest, EveryPictureLoadsByNameAtDoubleDensityWithItsPointSize) {
    for (auto& recipe : pictures::pictureRecipes()) {
        SCOPED_TRACE(recipe.name);
        auto image = ui::Image::named(recipe.name);
        ASSERT_TRUE(image.bitmap);
        // The size in points matches the recipe while the bitmap scale is 2, so the double-density
        // file is the one that was loaded.
        EXPECT_EQ(image.bitmap->scale(), 2);
        EXPECT_EQ(image.size(), (ui::Size{recipe.width, recipe.height}));
        EXPECT_TRUE(hasVisiblePixel(*image.bitmap));
    }
}

TEST_F(BundledPicturesTest, NamesWithoutExtensionAlsoHaveASingleDensityFile) {
    auto folder = ui::Resources::imagesFolder();
    for (auto& recipe : pictures::pictureRecipes()) {
        fs::path name(recipe.name);
        // Names that already carry an extension are skipped.
        if (name.has_extension())
            continue;
        SCOPED_TRACE(recipe.name);
        auto png = folder / (name.string() + ".png");
        auto jpeg = folder / (name.string() + ".jpg");
        // A png is tried first, then a jpg. The pixel size of this file equals the recipe's point
        // size, i.e. scale 1.
        auto image = gfx::Image::fromFile(fs::exists(png) ? png : jpeg);
        EXPECT_EQ(image.width(), int(recipe.width));
        EXPECT_EQ(image.height(), int(recipe.height));
    }
}

TEST_F(BundledPicturesTest, LoadingAnimationTurnsThroughSeveralFrames) {
    auto animation = ui::ImageCatalog::animationNamed(pictures::loadingAnimationName);
    ASSERT_EQ(animation.images.size(), size_t(pictures::loadingAnimationFrames));
    EXPECT_GE(animation.images.size(), 8u);
    EXPECT_GT(animation.duration, 0.3);
    for (auto& frame : animation.images) {
        ASSERT_TRUE(frame.bitmap);
        EXPECT_EQ(frame.bitmap->width(), pictures::loadingAnimationWidth);
        EXPECT_EQ(frame.bitmap->height(), pictures::loadingAnimationHeight);
        EXPECT_TRUE(hasVisiblePixel(*frame.bitmap));
    }
    // Each later frame is compared only with the first, so two later frames may still be equal to
    // each other.
    auto& first = animation.images.front().bitmap->premultipliedPixels();
    EXPECT_TRUE(std::all_of(animation.images.begin() + 1, animation.images.end(),
                            [&first](auto& frame) { return frame.bitmap->premultipliedPixels() != first; }));
}

// A badge's letter is text of about 14 pt on its circle: it reads at 4.5:1 or more.
TEST_F(BundledPicturesTest, TheLetterOfEveryBadgeReadsOnItsCircle) {
    using testing_support::TextContrast;
    auto luminance = [](gfx::Color color) {
        return TextContrast::luminance(color.red, color.green, color.blue);
    };
    for (const auto& recipe : pictures::pictureRecipes()) {
        // Only badges with a non-empty label are checked.
        if (recipe.kind != pictures::PictureKind::Badge || recipe.label.empty())
            continue;
        // Ink luminance is passed first and fill second; the threshold of 4.5 matches the comment
        // above the test.
        EXPECT_GE(TextContrast::ratio(luminance(recipe.ink), luminance(recipe.fill)), 4.5) << recipe.name;
    }
}

} // namespace
