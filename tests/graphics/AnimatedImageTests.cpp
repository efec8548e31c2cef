/*
 * Builds GIFs in memory with giflib's encoder and checks that gfx::AnimatedImage::decodeGif turns
 * them into composed frames with their delays. makeGif writes the screen and palette, then for
 * each GifFrame a graphics control extension followed by its image descriptor and rows, collecting
 * the bytes in a string through appendBytes. The tests decode that string and read pixels as
 * 0xRRGGBBAA words.
 */
#include "platform/graphics/AnimatedImage.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

namespace {

// One image of the GIF: its place and size on the canvas, its palette indices row by row, its
// delay in hundredths of a second, its disposal mode and its transparent index
// (NO_TRANSPARENT_COLOR for none).
struct GifFrame {
    int left, top, width, height;
    std::vector<GifByteType> indices;
    int delay;
    int disposal;
    int transparentIndex;
    // The rows are then given in the order of the four passes.
    bool interlaced{false};
};

// giflib's output callback: UserData is the string given to EGifOpen, and returning count reports
// every byte as written.
int appendBytes(GifFileType* gif, GifByteType const* bytes, int count) {
    static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<char const*>(bytes), size_t(count));
    return count;
}

// A GIF of a canvas (4 by 2 unless given) with the palette black, red, blue, green.
std::string makeGif(std::vector<GifFrame> frames, int width = 4, int height = 2) {
    std::string bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, appendBytes, &error);
    GifColorType palette[] = {{0, 0, 0}, {255, 0, 0}, {0, 0, 255}, {0, 255, 0}};
    ColorMapObject* colors = GifMakeMapObject(4, palette);
    // The graphics control extension written before each frame needs the GIF89 version.
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, width, height, 2, 0, colors);
    GifFreeMapObject(colors);
    for (auto& frame : frames) {
        GraphicsControlBlock control{frame.disposal, false, frame.delay, frame.transparentIndex};
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension);
        EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height, frame.interlaced, nullptr);
        for (int y = 0; y < frame.height; ++y)
            EGifPutLine(gif, frame.indices.data() + y * frame.width, frame.width);
    }
    EGifCloseFile(gif, &error);
    return bytes;
}

// Frame 0 fills the 4 by 2 canvas red for 10 hundredths (0.1 s) and is cleared afterwards; frame 1
// puts blue at (2, 1) and the transparent index 3 at (3, 1), then is kept; frame 2 puts green at
// (0, 0).
TEST(AnimatedImageTest, GifFramesAreComposedWithTheirDelays) {
    auto gif = makeGif({
        {0, 0, 4, 2, std::vector<GifByteType>(8, 1), 10, DISPOSE_BACKGROUND, NO_TRANSPARENT_COLOR},
        {2, 1, 2, 1, {2, 3}, 25, DISPOSE_DO_NOT, 3},
        {0, 0, 1, 1, {3}, 0, DISPOSAL_UNSPECIFIED, NO_TRANSPARENT_COLOR},
    });
    auto animation = gfx::AnimatedImage::decodeGif(gif);
    ASSERT_EQ(animation.frames().size(), 3u);
    auto const& frames = animation.frames();
    EXPECT_DOUBLE_EQ(frames[0].delaySeconds, 0.1);
    EXPECT_DOUBLE_EQ(frames[1].delaySeconds, 0.25);
    EXPECT_EQ(frames[0].image.width(), 4);
    EXPECT_EQ(frames[0].image.pixelAt(3, 1), 0xFF0000FFu);
    // The first frame's area was cleared; the transparent index leaves the pixel clear.
    EXPECT_EQ(frames[1].image.pixelAt(0, 0), 0u);
    EXPECT_EQ(frames[1].image.pixelAt(2, 1), 0x0000FFFFu);
    EXPECT_EQ(frames[1].image.pixelAt(3, 1), 0u);
    // Kept frames stay under the next one.
    EXPECT_EQ(frames[2].image.pixelAt(0, 0), 0x00FF00FFu);
    EXPECT_EQ(frames[2].image.pixelAt(2, 1), 0x0000FFFFu);

    // An empty string, a bare header and the first half of the valid GIF must each give an empty
    // animation.
    for (auto const& bad : {std::string(), std::string("GIF89a"), gif.substr(0, gif.size() / 2)})
        EXPECT_TRUE(gfx::AnimatedImage::decodeGif(bad).isEmpty()) << bad.size();
}

TEST(AnimatedImageTest, InterlacedRowsLandInTheirPlaces) {
    // Rows 0..7 coded as passes: 0; 4; 2, 6; 1, 3, 5, 7. Colour index = row % 4.
    std::vector<GifByteType> coded = {0, 0, 2, 2, 1, 3, 1, 3};
    auto gif = makeGif({{0, 0, 1, 8, coded, 0, DISPOSAL_UNSPECIFIED, NO_TRANSPARENT_COLOR, true}}, 1, 8);
    auto animation = gfx::AnimatedImage::decodeGif(gif);
    ASSERT_EQ(animation.frames().size(), 1u);
    std::uint32_t colours[] = {0x000000FFu, 0xFF0000FFu, 0x0000FFFFu, 0x00FF00FFu};
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(animation.frames()[0].image.pixelAt(0, row), colours[row % 4]) << row;
}

} // namespace
