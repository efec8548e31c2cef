#pragma once

#include <cstdint>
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

// A bitmap of 8-bit RGBA pixels (not premultiplied), rows top to bottom, with the scale of its points
// (2 for a picture made for a double-density screen). A default image is empty; every operation on bad
// input gives an empty image or empty bytes.
class Image {
public:
    // Decoders refuse pictures of more pixels than this.
    static constexpr std::uint64_t maximumPixels = std::uint64_t{1} << 26;

    Image() = default;
    // An image of the given pixels; empty unless `rgba` holds exactly width * height * 4 bytes.
    Image(int width, int height, std::vector<std::uint8_t> rgba, double scale = 1,
          ImageOrientation orientation = ImageOrientation::Up);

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

    bool isEmpty() const { return m_pixels.empty(); }
    int width() const { return m_width; }
    int height() const { return m_height; }
    double scale() const { return m_scale; }
    ImageOrientation orientation() const { return m_orientation; }
    std::vector<std::uint8_t> const& pixels() const { return m_pixels; }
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
