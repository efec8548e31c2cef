/*
 * Tests gfx::Image's PNG and JPEG encoding and decoding, EXIF orientation, turning to upright,
 * resizing and refusal of bad input, then the JPEG row reader and gfx::Thumbnail with its pixel
 * cap. halves builds a red-and-blue picture whose colours can be checked at known points; near
 * allows for JPEG loss. exifSegment and declaringSize forge a JPEG's orientation or declared size,
 * and files are written into a ScratchFolder before being read back.
 */
#include "platform/core/AtomicFile.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/JpegCodec.h"
#include "platform/graphics/Thumbnail.h"
#include "tests/support/ScratchFolder.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// Colours as pixelAt returns them, 0xRRGGBBAA; these match the RGBA bytes halves writes.
constexpr std::uint32_t red = 0xFF0000FF;
constexpr std::uint32_t blue = 0x0000FFFF;

// A picture `width` by `height` whose left half is red and right half blue.
gfx::Image halves(int width, int height) {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Integer halving sends the middle column of an odd width to the blue side: with width
            // 3, only x = 0 is red.
            bool left = x < width / 2;
            rgba.insert(rgba.end(), {std::uint8_t(left ? 255 : 0), 0, std::uint8_t(left ? 0 : 255), 255});
        }
    }
    return gfx::Image(width, height, std::move(rgba));
}

// True when every channel of the two pixels is within `tolerance`.
bool near(std::uint32_t actual, std::uint32_t expected, int tolerance = 12) {
    // Compares each of the four bytes on its own; the default tolerance of 12 absorbs JPEG's loss.
    for (int shift = 0; shift < 32; shift += 8) {
        if (std::abs(int((actual >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > tolerance)
            return false;
    }
    return true;
}

// An APP1 segment holding one orientation entry, in either TIFF byte order.
std::string exifSegment(int orientation, bool bigEndian) {
    // Writes a 16-bit value in the byte order chosen for the whole TIFF block.
    auto word = [&](std::uint16_t value) {
        return bigEndian ? std::string{char(value >> 8), char(value & 0xFF)}
                         : std::string{char(value & 0xFF), char(value >> 8)};
    };
    // The TIFF byte-order mark, then the offset 8 to the first directory, placed right after this
    // 8-byte header.
    std::string tiff = bigEndian ? std::string("MM\0*", 4) : std::string("II*\0", 4);
    tiff += bigEndian ? std::string("\0\0\0\x08", 4) : std::string("\x08\0\0\0", 4);
    // One directory entry: tag 0x0112 (orientation), type 3 (16-bit), then the 32-bit count 1
    // written as two words in the chosen order.
    tiff += word(1) + word(0x0112) + word(3) + word(bigEndian ? 0 : 1) + word(bigEndian ? 1 : 0);
    // The value fills the first two bytes of the four-byte value field, and four zero bytes end
    // the chain of directories.
    tiff += word(std::uint16_t(orientation)) + word(0) + std::string(4, '\0');
    std::string payload = std::string("Exif\0\0", 6) + tiff;
    // The length counts its own two bytes: the TIFF block is 26 bytes and the payload 32, so the
    // length is 34, written high byte first.
    return std::string("\xFF\xE1", 2) + char((payload.size() + 2) >> 8) + char((payload.size() + 2) & 0xFF) +
           payload;
}

// Pixels are kept premultiplied, as they are drawn: a PNG keeps them as drawn (the colour of a pixel that is
// nearly transparent may come back rounded).
TEST(ImageTest, PngKeepsEveryPixelAsDrawnAndLoadsFromAFile) {
    // Six RGBA pixels; the first and last are nearly transparent, and the fourth is half
    // transparent.
    std::vector<std::uint8_t> rgba{1, 2, 3, 4,   250, 0,   0, 255, 0, 0, 0, 0,
                                   9, 8, 7, 128, 0,   255, 0, 255, 5, 5, 5, 5};
    // The 2 is the picture's scale, which fromFile is given again below.
    gfx::Image original(3, 2, rgba, 2);
    for (auto compression : {gfx::PngCompression::Small, gfx::PngCompression::Fast}) {
        auto decoded = gfx::Image::decode(original.encodePng(compression));
        EXPECT_EQ(decoded.width(), 3);
        EXPECT_EQ(decoded.height(), 2);
        // Both compression levels must give back exactly the same premultiplied pixels, not merely
        // close ones.
        EXPECT_EQ(decoded.premultipliedPixels(), original.premultipliedPixels());
    }
    auto bytes = original.encodePng();

    testing_support::ScratchFolder folder("brv-image");
    auto file = folder / "picture.png";
    ASSERT_TRUE(core::writeFileAtomically(file, bytes));
    auto loaded = gfx::Image::fromFile(file, 2);
    EXPECT_EQ(loaded.premultipliedPixels(), original.premultipliedPixels());
    // The second pixel, opaque (250, 0, 0), reads back as 0xFA0000FF.
    EXPECT_EQ(loaded.pixelAt(1, 0), 0xFA0000FFu);
    EXPECT_EQ(loaded.scale(), 2);
}

TEST(ImageTest, JpegRoundTripKeepsThePictureAndQualityChangesTheSize) {
    auto original = halves(32, 16);
    auto best = original.encodeJpeg(1.0);
    auto poor = original.encodeJpeg(0.1);
    ASSERT_FALSE(best.empty());
    // The lower quality must give fewer bytes.
    EXPECT_LT(poor.size(), best.size());
    auto decoded = gfx::Image::decode(best);
    ASSERT_EQ(decoded.width(), 32);
    ASSERT_EQ(decoded.height(), 16);
    // Sampled well away from the red-blue edge at x = 16, where JPEG blurs the colours.
    EXPECT_TRUE(near(decoded.pixelAt(4, 8), red)) << std::hex << decoded.pixelAt(4, 8);
    EXPECT_TRUE(near(decoded.pixelAt(28, 8), blue)) << std::hex << decoded.pixelAt(28, 8);
}

TEST(ImageTest, JpegExifOrientationIsAppliedOnDecode) {
    struct Case {
        int orientation;
        bool bigEndian;
        std::uint32_t top;
        std::uint32_t bottom;
    };
    // Right (6) turns the picture clockwise, so its left half comes up; Left (8) the other way.
    for (auto [orientation, bigEndian, top, bottom] :
         {Case{6, true, red, blue}, Case{6, false, red, blue}, Case{8, false, blue, red}}) {
        auto jpeg = halves(32, 16).encodeJpeg(1.0);
        // Inserted right after the two-byte start-of-image marker, ahead of the encoder's own
        // segments.
        jpeg.insert(2, exifSegment(orientation, bigEndian));
        auto decoded = gfx::Image::decode(jpeg);
        // Turning a quarter swaps the sides, so the 32 by 16 picture comes out 16 by 32.
        ASSERT_EQ(decoded.width(), 16) << orientation;
        ASSERT_EQ(decoded.height(), 32) << orientation;
        // The orientation is applied to the pixels themselves, so the decoded image reports Up.
        EXPECT_EQ(decoded.orientation(), gfx::ImageOrientation::Up);
        EXPECT_TRUE(near(decoded.pixelAt(8, 4), top)) << orientation << " " << bigEndian;
        EXPECT_TRUE(near(decoded.pixelAt(8, 28), bottom)) << orientation << " " << bigEndian;
    }
}

TEST(ImageTest, UprightTurnsAndMirrorsTheStoredPixels) {
    using enum gfx::ImageOrientation;
    struct Case {
        gfx::ImageOrientation orientation;
        int width;
        std::vector<int> order;
    };
    // The stored picture is 3 by 2, pixels numbered row by row: 0 1 2 / 3 4 5.
    for (auto const& [orientation, width, order] : {
             Case{Up, 3, {0, 1, 2, 3, 4, 5}},
             Case{UpMirrored, 3, {2, 1, 0, 5, 4, 3}},
             Case{Down, 3, {5, 4, 3, 2, 1, 0}},
             Case{DownMirrored, 3, {3, 4, 5, 0, 1, 2}},
             Case{LeftMirrored, 2, {0, 3, 1, 4, 2, 5}},
             Case{Right, 2, {3, 0, 4, 1, 5, 2}},
             Case{RightMirrored, 2, {5, 2, 4, 1, 3, 0}},
             Case{Left, 2, {2, 5, 1, 4, 0, 3}},
         }) {
        std::vector<std::uint8_t> rgba;
        // Each pixel carries its number in the red byte, which >> 24 reads back below.
        for (std::uint8_t number = 0; number < 6; ++number)
            rgba.insert(rgba.end(), {number, 0, 0, 255});
        auto upright = gfx::Image(3, 2, rgba, 1, orientation).upright();
        // The four quarter-turned orientations swap the sides, so their width is 2.
        ASSERT_EQ(upright.width(), width) << int(orientation);
        std::vector<int> seen;
        for (int y = 0; y < upright.height(); ++y) {
            for (int x = 0; x < upright.width(); ++x)
                seen.push_back(int(upright.pixelAt(x, y) >> 24));
        }
        // For example, Right puts the stored bottom-left pixel 3 at the top left, then 0 beside
        // it.
        EXPECT_EQ(seen, order) << int(orientation);
        EXPECT_EQ(upright.orientation(), Up);
    }
}

TEST(ImageTest, BadInputGivesAnEmptyImage) {
    auto jpeg = halves(32, 16).encodeJpeg(0.8);
    auto png = halves(32, 16).encodePng();
    // Empty, text, half a JPEG, the JPEG's first 3 bytes, half a PNG and the PNG's 8-byte
    // signature alone.
    for (auto const& bytes : {std::string(), std::string("not a picture"), jpeg.substr(0, jpeg.size() / 2),
                              jpeg.substr(0, 3), png.substr(0, png.size() / 2), png.substr(0, 8)}) {
        auto image = gfx::Image::decode(bytes);
        EXPECT_TRUE(image.isEmpty()) << bytes.size();
        EXPECT_EQ(image.width(), 0);
    }
    EXPECT_TRUE(gfx::Image::fromFile("/nonexistent/picture.png").isEmpty());
    // A 2 by 2 picture needs 16 bytes, so 3 bytes give an empty image.
    EXPECT_TRUE(gfx::Image(2, 2, std::vector<std::uint8_t>(3)).isEmpty());
    EXPECT_TRUE(gfx::Image().encodeJpeg(1).empty());
    EXPECT_TRUE(gfx::Image().encodePng().empty());
    // A zero width gives an empty image even though the height is not zero.
    EXPECT_TRUE(halves(4, 4).resized(0, 3).isEmpty());
}

TEST(ImageTest, ResizeAveragesWhenShrinkingAndBlendsWhenGrowing) {
    // Each output pixel averages a 4 by 4 block of one colour, so red and blue come out exact.
    auto shrunk = halves(8, 4).resized(2, 1);
    EXPECT_EQ(shrunk.pixelAt(0, 0), red);
    EXPECT_EQ(shrunk.pixelAt(1, 0), blue);

    auto grown = halves(2, 1).resized(4, 2);
    // Outer columns keep their colour, while (1, 0) lies a quarter of the way to blue: 255 * 0.75
    // rounds to 0xBF red and 255 * 0.25 to 0x40 blue.
    EXPECT_EQ(grown.pixelAt(0, 1), red);
    EXPECT_EQ(grown.pixelAt(3, 1), blue);
    EXPECT_EQ(grown.pixelAt(1, 0), 0xBF0040FF);

    // A transparent neighbour must not darken the colour it is averaged with.
    auto faded = gfx::Image(2, 1, {255, 0, 0, 255, 0, 0, 0, 0}).resized(1, 1);
    // Opaque red averaged with a clear pixel keeps red at 255 and halves the alpha to 0x80; an
    // average of unpremultiplied bytes would have given red 0x80.
    EXPECT_EQ(faded.pixelAt(0, 0), 0xFF000080);
}

// Takes the sizes a row reader is given and its rows.
struct RowRecorder : gfx::PictureRows {
    gfx::PictureSize declared;
    gfx::PictureSize rows;
    int rowsAdded{0};

    // Keeps both sizes and answers true whatever they are.
    bool begin(gfx::PictureSize pictureSize, gfx::PictureSize rowSize, gfx::ImageOrientation) override {
        declared = pictureSize;
        rows = rowSize;
        return true;
    }
    void addRow(std::uint8_t const*) override { ++rowsAdded; }
};

// The JPEG with the size its frame header declares changed, its data left as it was.
std::string declaringSize(std::string jpeg, int width, int height) {
    auto frame = jpeg.find("\xFF\xC0");
    // Without a baseline frame header the JPEG is returned unchanged.
    if (frame != std::string::npos) {
        // Height at 5 and width at 7 past the marker, each big-endian, as in jpegDeclaring in the
        // decoder-limit tests.
        for (auto [at, value] : {std::pair{5, height}, std::pair{7, width}}) {
            jpeg[frame + at] = char(value >> 8);
            jpeg[frame + at + 1] = char(value & 0xFF);
        }
    }
    return jpeg;
}

// The 800 by 400 JPEG is decoded at the smallest of 1/8 to 8/8 whose width reaches side: side 100
// gives 100, side 101 gives 200, side 401 gives 500, and any side over 800 stays at 800.
TEST(ImageTest, AJpegIsDecodedAtTheSmallestEighthThatCoversTheSide) {
    testing_support::ScratchFolder folder("brv-thumbnail");
    auto file = folder / "wide.jpg";
    ASSERT_TRUE(core::writeFileAtomically(file, halves(800, 400).encodeJpeg(0.8)));
    // side: the width of the rows the decoder gives.
    for (auto [side, width] :
         {std::pair{100, 100}, {101, 200}, {150, 200}, {401, 500}, {800, 800}, {1000, 800}}) {
        // The FILE is closed with fclose when each pass of the loop ends.
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream(std::fopen(file.c_str(), "rb"), std::fclose);
        RowRecorder recorder;
        ASSERT_TRUE(gfx::readJpegRows(stream.get(), std::filesystem::file_size(file), side, recorder));
        // The declared size stays the picture's own, whatever scale the rows are given at.
        EXPECT_EQ(recorder.declared.width, 800);
        EXPECT_EQ(recorder.rows.width, width) << side;
        EXPECT_EQ(recorder.rows.height, width / 2) << side;
        // The picture is twice as wide as it is tall, so there are width / 2 rows.
        EXPECT_EQ(recorder.rowsAdded, width / 2) << side;
    }
}

TEST(ImageTest, ThumbnailsAreTheWholePictureSmallAndUpright) {
    struct Case {
        std::string name;
        std::string bytes;
        int side;
        int width;
        int height;
        // Two points of the thumbnail, as fractions of its size, and their colours.
        std::pair<double, double> first;
        std::uint32_t firstColour;
        std::pair<double, double> second;
        std::uint32_t secondColour;
    };
    auto turned = halves(160, 80).encodeJpeg(0.9);
    turned.insert(2, exifSegment(6, true));
    // The long side is brought down to side and the other follows its proportion (800 by 400
    // becomes 150 by 75, 90 by 300 becomes 45 by 150); 40 by 30 is smaller than 150 and stays as
    // it is; the turned 160 by 80 is first made upright, 80 by 160, then 20 by 40.
    const Case cases[] = {
        {"wide.jpg", halves(800, 400).encodeJpeg(0.9), 150, 150, 75, {0.2, 0.5}, red, {0.8, 0.5}, blue},
        {"wide.png", halves(300, 200).encodePng(), 150, 150, 100, {0.2, 0.5}, red, {0.8, 0.5}, blue},
        {"tall.png", halves(90, 300).encodePng(), 150, 45, 150, {0.2, 0.5}, red, {0.8, 0.5}, blue},
        {"small.png", halves(40, 30).encodePng(), 150, 40, 30, {0.2, 0.5}, red, {0.8, 0.5}, blue},
        {"turned.jpg", turned, 40, 20, 40, {0.5, 0.2}, red, {0.5, 0.8}, blue},
    };
    testing_support::ScratchFolder folder("brv-thumbnail");
    for (auto const& c : cases) {
        ASSERT_TRUE(core::writeFileAtomically(folder / c.name, c.bytes));
        auto thumbnail = gfx::Thumbnail::read(folder / c.name, c.side, gfx::Image::maximumPixels);
        ASSERT_EQ(thumbnail.status, gfx::Thumbnail::Status::Made) << c.name;
        EXPECT_EQ(thumbnail.image.width(), c.width) << c.name;
        EXPECT_EQ(thumbnail.image.height(), c.height) << c.name;
        for (auto [point, colour] : {std::pair{c.first, c.firstColour}, {c.second, c.secondColour}}) {
            // The fractions become pixel positions, e.g. (0.2, 0.5) of 150 by 75 is (30, 37).
            auto pixel = thumbnail.image.pixelAt(int(point.first * c.width), int(point.second * c.height));
            EXPECT_TRUE(near(pixel, colour)) << c.name << " " << std::hex << pixel;
        }
    }
}

TEST(ImageTest, AThumbnailOfAPictureBeyondTheCapIsRefusedUnreadAndBadFilesAreUnreadable) {
    testing_support::ScratchFolder folder("brv-thumbnail");
    auto small = halves(300, 200).encodePng();
    ASSERT_TRUE(core::writeFileAtomically(folder / "small.png", small));
    // 300 by 200 is 60,000 pixels: a cap of 59,999 refuses it yet still reports its size, and a
    // cap of exactly 60,000 lets it through.
    auto refused = gfx::Thumbnail::read(folder / "small.png", 150, 59'999);
    EXPECT_EQ(refused.status, gfx::Thumbnail::Status::TooLarge);
    EXPECT_TRUE(refused.image.isEmpty());
    EXPECT_EQ(refused.pictureSize.pixels(), 60'000u);
    EXPECT_EQ(gfx::Thumbnail::read(folder / "small.png", 150, 60'000).status, gfx::Thumbnail::Status::Made);

    // Its header declares 8000 x 7000 pixels that the data could never hold: refused before any decoding.
    ASSERT_TRUE(core::writeFileAtomically(folder / "huge.jpg",
                                          declaringSize(halves(16, 16).encodeJpeg(0.8), 8000, 7000)));
    // 8000 by 7000 is 56,000,000 pixels, above the cap of 48,000,000, so it is refused from the
    // header alone.
    auto huge = gfx::Thumbnail::read(folder / "huge.jpg", 150, 48'000'000);
    EXPECT_EQ(huge.status, gfx::Thumbnail::Status::TooLarge);
    EXPECT_EQ(huge.pictureSize.width, 8000);
    EXPECT_EQ(huge.pictureSize.height, 7000);
    // readPictureSize gives the declared size without decoding the picture.
    auto declared = gfx::readPictureSize(folder / "huge.jpg");
    ASSERT_TRUE(declared);
    EXPECT_EQ(declared->pixels(), 56'000'000u);

    auto jpeg = halves(64, 64).encodeJpeg(0.8);
    for (auto const& [name, bytes] :
         {std::pair<std::string, std::string>{"cut.jpg", jpeg.substr(0, jpeg.size() / 2)},
          {"cut.png", small.substr(0, small.size() / 2)},
          {"notes.png", "not a picture"}}) {
        ASSERT_TRUE(core::writeFileAtomically(folder / name, bytes));
        // Cut and foreign files are Unreadable, not TooLarge.
        EXPECT_EQ(gfx::Thumbnail::read(folder / name, 150, 48'000'000).status,
                  gfx::Thumbnail::Status::Unreadable)
            << name;
    }
    // A file that is not a picture has no declared size.
    EXPECT_FALSE(gfx::readPictureSize(folder / "notes.png"));
    // A missing file is likewise Unreadable.
    EXPECT_EQ(gfx::Thumbnail::read(folder / "missing.jpg", 150, 48'000'000).status,
              gfx::Thumbnail::Status::Unreadable);
}

} // namespace
