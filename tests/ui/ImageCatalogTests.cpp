/*
 * Tests the image catalog against a scratch resources folder. SetUp writes a plain PNG, an icon at
 * one and two densities, a JPEG and a two-frame GIF into images/, points the resources at that
 * folder, clears the catalog and captures every log line. TearDown removes the sink and clears the
 * catalog again. The tests cover lookup with and without an extension, the preference for @2x
 * files, shared decoding, a single log line for a missing name, letting go of unheld bitmaps,
 * decoding ahead, and GIF frames and duration, both directly and through a layout.
 */
#include "platform/core/Log.h"
#include "platform/graphics/Image.h"
#include "platform/ui/ImageCatalog.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layout.h"
#include "tests/support/ScratchFolder.h"
#include "tests/ui/UiFixture.h"

#include <fstream>
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// giflib write callback: appends the bytes to the std::string handed to EGifOpen as user data, and
// reports the whole count as written.
int appendBytes(GifFileType* gif, const GifByteType* bytes, int count) {
    static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), size_t(count));
    return count;
}

// A 2 by 1 GIF of one frame a delay, in hundredths of a second.
std::string makeGif(const std::vector<int>& delays) {
    std::string bytes;
    int error = 0;
    // Passing &bytes as the user data makes appendBytes build the file in memory; the error codes
    // are not checked.
    GifFileType* gif = EGifOpen(&bytes, appendBytes, &error);
    GifColorType palette[] = {{0, 0, 0}, {255, 0, 0}};
    ColorMapObject* colors = GifMakeMapObject(2, palette);
    // Selects the GIF89 format, which the graphics control extensions carrying each frame's delay
    // belong to.
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, 2, 1, 1, 0, colors);
    GifFreeMapObject(colors);
    for (int delay : delays) {
        // Each frame carries its own delay in hundredths of a second. For {10, 25} the total is 35
        // hundredths, which is the 0.35 seconds AnimatedGifGivesFramesAndDuration expects.
        GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, delay, NO_TRANSPARENT_COLOR};
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension);
        EGifPutImageDesc(gif, 0, 0, 2, 1, false, nullptr);
        // Palette indexes: the first pixel is red (index 1) and the second is black (index 0).
        GifByteType line[] = {1, 0};
        EGifPutLine(gif, line, 2);
    }
    EGifCloseFile(gif, &error);
    return bytes;
}

class ImageCatalogTest : public testing_support::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        fs::create_directories(folder / "images");
        write("plain.png", square(6).encodePng());
        write("icon.png", square(3).encodePng());
        write("icon@2x.png", square(6).encodePng());
        write("photo.jpg", square(8).encodeJpeg(0.8));
        write("loading.gif", makeGif({10, 25}));
        ui::Resources::setFolder(folder);
        ui::ImageCatalog::clear();
        // Collecting each line lets the tests assert either no messages or exactly one.
        core::Log::setSink([this](std::string_view line) { logged.emplace_back(line); });
    }
    void TearDown() override {
        // The sink lambda captures this, so it is removed before the fixture goes.
        core::Log::setSink({});
        ui::ImageCatalog::clear();
        UiTest::TearDown();
    }

    static gfx::Image square(int side) {
        // Opaque white RGBA, so the buffer holds side*side*4 bytes.
        return gfx::Image(side, side, std::vector<std::uint8_t>(size_t(side * side * 4), 0xFF));
    }
    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(folder / "images" / name, std::ios::binary) << bytes;
    }

    testing_support::ScratchFolder folder{"image-catalog"};
    std::vector<std::string> logged;
};

TEST_F(ImageCatalogTest, NamesWithAndWithoutExtensionPreferringDoubleDensity) {
    struct Case {
        const char* name;
        double points;
        double scale;
    };
    Case cases[] = {
        {"plain", 6, 1},       {"plain.png", 6, 1}, {"icon", 3, 2},      {"icon.png", 3, 2},
        {"icon@2x.png", 3, 2}, {"photo", 8, 1},     {"photo.jpg", 8, 1},
    };
    for (auto& c : cases) {
        auto image = ui::Image::named(c.name);
        ASSERT_TRUE(image.bitmap) << c.name;
        // The image keeps the name exactly as asked for, not the file it resolved to.
        EXPECT_EQ(image.name, c.name);
        EXPECT_EQ(image.size(), (ui::Size{c.points, c.points})) << c.name;
        EXPECT_EQ(image.bitmap->scale(), c.scale) << c.name;
    }
    EXPECT_TRUE(logged.empty());
}

TEST_F(ImageCatalogTest, ImagesAreDecodedOnceAndAMissingOneLogsOnce) {
    // Two lookups return the same shared bitmap, so the file was decoded once.
    EXPECT_EQ(ui::Image::named("plain").bitmap, ui::Image::named("plain").bitmap);
    EXPECT_TRUE(ui::Image::named("absent").isEmpty());
    EXPECT_TRUE(ui::Image::named("absent").isEmpty());
    // Two failed lookups of "absent" produce a single log line.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("absent"), std::string::npos);
}

// A picture goes once nothing holds it, and is decoded again when asked for once more.
TEST_F(ImageCatalogTest, APictureNothingHoldsIsLetGo) {
    // The Image returned by named() dies at the end of this statement. The weak pointer expiring
    // shows the catalog keeps no strong reference of its own.
    std::weak_ptr<const gfx::Image> dropped = ui::Image::named("plain").bitmap;
    EXPECT_TRUE(dropped.expired());
    EXPECT_TRUE(ui::Image::named("plain").bitmap);
    EXPECT_TRUE(logged.empty());
}

// A picture decoded ahead is the one named() gives, at its scale, once; a name with no file starts nothing.
TEST_F(ImageCatalogTest, APictureDecodedAheadIsTheOneNamedGives) {
    ui::ImageCatalog::decodeAhead("icon");
    ui::ImageCatalog::decodeAhead("icon");
    ui::ImageCatalog::decodeAhead("absent");
    auto image = ui::Image::named("icon");
    ASSERT_TRUE(image.bitmap);
    EXPECT_EQ(image.name, "icon");
    EXPECT_EQ(image.bitmap->scale(), 2);
    // Equal pixels to the 6-pixel square show that the @2x file was the one decoded ahead.
    EXPECT_EQ(image.bitmap->premultipliedPixels(), square(6).premultipliedPixels());
    EXPECT_EQ(ui::Image::named("icon").bitmap, image.bitmap);
    // The only line comes from decodeAhead("absent"); the later lookups of "icon" log nothing.
    ASSERT_EQ(logged.size(), 1u) << "the missing one is told once";
    EXPECT_NE(logged[0].find("absent"), std::string::npos);
}

TEST_F(ImageCatalogTest, AnimatedGifGivesFramesAndDuration) {
    auto frames = ui::ImageCatalog::animationNamed("loading.gif");
    ASSERT_EQ(frames.images.size(), 2u);
    EXPECT_DOUBLE_EQ(frames.duration, 0.35);
    // The size is in points, and the GIF's 2 by 1 pixels map to 2 by 1 points, so its scale is 1.
    EXPECT_EQ(frames.images[0].size(), (ui::Size{2, 1}));

    fs::create_directories(folder / "layouts");
    std::ofstream(folder / "layouts" / "Spinner.json")
        << R"({"objects": [{"class": "ImageView", "animation": "loading.gif"},
                           {"class": "ImageView", "image": "icon", "highlightedImage": "absent"}]})";
    // No owner is needed, since these objects have no outlets or actions. The highlightedImage
    // that names a missing file leaves an empty image rather than failing the load.
    auto views = ui::Layout::load("Spinner", nullptr);
    auto spinner = std::dynamic_pointer_cast<ui::ImageView>(views[0]);
    EXPECT_TRUE(spinner->isAnimating());
    EXPECT_EQ(spinner->animationImages().size(), 2u);
    EXPECT_DOUBLE_EQ(spinner->animationDuration(), 0.35);
    auto icon = std::dynamic_pointer_cast<ui::ImageView>(views[1]);
    EXPECT_EQ(icon->image().size(), (ui::Size{3, 3}));
    EXPECT_TRUE(icon->highlightedImage().isEmpty());
}

} // namespace
