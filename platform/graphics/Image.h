#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace gfx {

// How the stored pixels must be turned to show upright; the values are those of the EXIF orientation tag.
enum class ImageOrientation {
    Up = 1,
    UpMirrored = 2,
    Down = 3,
    DownMirrored = 4,
    LeftMirrored = 5,
    Right = 6,
    RightMirrored = 7,
    Left = 8,
};

// Small files for pictures that ship; fast for files made often and read back, such as screenshots.
enum class PngCompression {
    Small,
    Fast,
};

// A bitmap with the scale of its points (2 for a picture made for a double-density screen), rows top to
// bottom. Its pixels are kept as the canvas draws them, so that drawing needs no second copy: each a
// native-endian 32-bit word 0xAARRGGBB whose colour is premultiplied by its alpha. A default image is empty;
// every operation on bad input gives an empty image or empty bytes.
class Image {
public:
    // Decoders refuse pictures of more pixels than this.
    static constexpr std::uint64_t maximumPixels = std::uint64_t{1} << 26;

    Image() = default;
    // An image of 8-bit RGBA pixels (not premultiplied), turned into the kept form in place; empty unless
    // `rgba` holds exactly width * height * 4 bytes.
    Image(int width, int height, std::vector<std::uint8_t> rgba, double scale = 1,
          ImageOrientation orientation = ImageOrientation::Up);
    // An image of pixels already in the kept form; empty unless they are width * height words.
    static Image fromPremultiplied(int width, int height, std::vector<std::uint8_t> pixels, double scale = 1,
                                   ImageOrientation orientation = ImageOrientation::Up);
    // Premultiplies 32-bit 0xAARRGGBB words (native-endian) in place.
    static void premultiply(std::vector<std::uint8_t>& pixels);
    // Writes `count` pixels of the kept form as 8-bit RGBA, not premultiplied.
    static void copyAsRgba(std::uint8_t const* pixels, size_t count, std::uint8_t* rgba);

    // Decodes JPEG or PNG bytes. A JPEG's EXIF orientation is applied, so the result is upright.
    static Image decode(std::string_view bytes, double scale = 1);
    static Image fromFile(std::filesystem::path const& path, double scale = 1);

    // JPEG at a quality from 0 (smallest) to 1 (best); transparency is dropped, as over black.
    std::string encodeJpeg(double quality) const;
    std::string encodePng(PngCompression compression = PngCompression::Small) const;

    // The same picture at the given size in pixels (box filtered when shrinking, bilinear when growing).
    Image resized(int width, int height) const;
    // The pixels turned as the orientation says, with orientation Up.
    Image upright() const;
    // The same pixels at another scale.
    Image withScale(double scale) const;

    bool isEmpty() const { return m_pixels.empty(); }
    int width() const { return m_width; }
    int height() const { return m_height; }
    double scale() const { return m_scale; }
    ImageOrientation orientation() const { return m_orientation; }
    // The pixels in the kept form (see above), width * height words of 4 bytes.
    std::vector<std::uint8_t> const& premultipliedPixels() const { return m_pixels; }
    size_t byteCount() const { return m_pixels.size(); }
    // The kept word of the pixel at the index (rows one after another).
    std::uint32_t premultipliedPixel(size_t index) const {
        std::uint32_t word;
        std::memcpy(&word, m_pixels.data() + index * 4, sizeof word);
        return word;
    }
    // A copy of the pixels as 8-bit RGBA, not premultiplied.
    std::vector<std::uint8_t> rgba() const;
    // The pixel at (x, y) as 0xRRGGBBAA; 0 outside the image.
    std::uint32_t pixelAt(int x, int y) const;

private:
    int m_width{0};
    int m_height{0};
    double m_scale{1};
    ImageOrientation m_orientation{ImageOrientation::Up};
    std::vector<std::uint8_t> m_pixels;
};

} // namespace gfx
