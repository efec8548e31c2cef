/*
 * Implements Image, whose pixels are kept as premultiplied native-endian 0xAARRGGBB words; every
 * entry point converts into or out of that form. Decoding chooses a codec by the leading signature
 * bytes and then turns the result upright. Resizing unpacks the words to floats and resamples
 * rows, then columns, with box taps when shrinking or bilinear taps when growing. upright copies
 * each target pixel from the place where the orientation says it is stored. Constructors check the
 * size against the buffer length and otherwise leave the image empty.
 */
#include "platform/graphics/Image.h"

#include "platform/core/AtomicFile.h"
#include "platform/graphics/JpegCodec.h"
#include "platform/graphics/PngCodec.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace gfx {

namespace {

constexpr std::string_view pngSignature{"\x89PNG\r\n\x1a\n", 8};
constexpr std::string_view jpegSignature{"\xFF\xD8\xFF", 3};

// memcpy reads the word without assuming alignment or aliasing rules on the byte buffer.
std::uint32_t wordAt(std::uint8_t const* pixel) {
    std::uint32_t word;
    std::memcpy(&word, pixel, sizeof word);
    return word;
}

void setWord(std::uint8_t* pixel, std::uint32_t word) {
    std::memcpy(pixel, &word, sizeof word);
}

std::uint32_t premultipliedWord(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha) {
    // This rounds to nearest: red 200 at alpha 128 gives (25600 + 127) / 255 = 100.
    auto times = [alpha](std::uint8_t component) { return std::uint32_t((component * alpha + 127) / 255); };
    return std::uint32_t(alpha) << 24 | times(red) << 16 | times(green) << 8 | times(blue);
}

std::uint8_t unpremultiplied(std::uint32_t component, std::uint32_t alpha) {
    // This reverses the rounding above, clamped to 255; zero alpha carries no colour and gives 0.
    // For example, 100 at alpha 128 gives (25500 + 64) / 128 = 199.
    return alpha == 0 ? 0 : std::uint8_t(std::min<std::uint32_t>(255, (component * 255 + alpha / 2) / alpha));
}

// A kept word as straight 0xRRGGBBAA.
std::uint32_t straightRgba(std::uint32_t word) {
    std::uint32_t alpha = word >> 24;
    // Opaque words need no division: shifting the colour up one byte and putting alpha last gives
    // the RGBA order.
    if (alpha == 255)
        return word << 8 | alpha;
    return std::uint32_t(unpremultiplied(word >> 16 & 0xFF, alpha)) << 24 |
           std::uint32_t(unpremultiplied(word >> 8 & 0xFF, alpha)) << 16 |
           std::uint32_t(unpremultiplied(word & 0xFF, alpha)) << 8 | alpha;
}

// One source pixel's share in a target pixel along one axis.
struct Tap {
    int index;
    float weight;
};

// For each target position along an axis, the source positions it takes from: the covered source
// cells when shrinking, the two nearest when growing.
std::vector<std::vector<Tap>> axisTaps(int source, int target) {
    std::vector<std::vector<Tap>> taps(static_cast<size_t>(target));
    // A ratio above 1 means shrinking. Equal sizes take the growing branch, where each target
    // takes its own source pixel whole.
    double ratio = double(source) / target;
    for (int i = 0; i < target; ++i) {
        auto& tap = taps[static_cast<size_t>(i)];
        if (ratio > 1) {
            // Target i covers the source interval [start, end), and each overlapped cell weighs
            // its overlap divided by the ratio, so the weights sum to 1. For 3 to 2, the ratio is
            // 1.5, and target 0 takes cell 0 at 2/3 and cell 1 at 1/3.
            double start = i * ratio;
            double end = start + ratio;
            for (int s = int(start); s < source && s < end; ++s) {
                double covered = std::min(end, s + 1.0) - std::max(start, double(s));
                if (covered > 0)
                    tap.push_back({s, float(covered / ratio)});
            }
        } else {
            // Pixel centres are mapped here; the clamp keeps edge targets on the first or last
            // source pixel, and the right tap repeats the last pixel. For 2 to 4, the ratio is
            // 0.5, and target 1 has centre 0.25, so it takes 0.75 of pixel 0 and 0.25 of pixel 1.
            double center = std::clamp((i + 0.5) * ratio - 0.5, 0.0, double(source - 1));
            int left = int(center);
            float right = float(center - left);
            tap = {{left, 1 - right}, {std::min(left + 1, source - 1), right}};
        }
    }
    return taps;
}

// Resamples premultiplied ARGB (a float per channel) along rows (the picture is `lines` rows of
// `sourceLength` pixels) or along columns (the picture is `sourceLength` rows of `lines` pixels).
std::vector<float> resampleAxis(std::vector<float> const& source, int lines, int sourceLength,
                                int targetLength, bool alongRows) {
    auto taps = axisTaps(sourceLength, targetLength);
    // The buffer is zero-initialised so the taps can accumulate with +=.
    std::vector<float> target(size_t(lines) * targetLength * 4);
    for (int line = 0; line < lines; ++line) {
        for (int i = 0; i < targetLength; ++i) {
            // In column mode, lines is the row length of both pictures, so position (line, i) is
            // stored at i * lines + line.
            size_t out = alongRows ? (size_t(line) * targetLength + i) * 4 : (size_t(i) * lines + line) * 4;
            for (auto [index, weight] : taps[size_t(i)]) {
                size_t in = alongRows ? (size_t(line) * sourceLength + index) * 4
                                      : (size_t(index) * lines + line) * 4;
                for (int channel = 0; channel < 4; ++channel)
                    target[out + channel] += source[in + channel] * weight;
            }
        }
    }
    return target;
}

// Where the pixel (x, y) of the upright picture is stored, for a stored picture `width` by `height`.
std::pair<int, int> storedPosition(ImageOrientation orientation, int x, int y, int width, int height) {
    switch (orientation) {
    case ImageOrientation::Up:
        return {x, y};
    case ImageOrientation::UpMirrored:
        return {width - 1 - x, y};
    case ImageOrientation::Down:
        return {width - 1 - x, height - 1 - y};
    case ImageOrientation::DownMirrored:
        return {x, height - 1 - y};
    case ImageOrientation::LeftMirrored:
        return {y, x};
    case ImageOrientation::Right:
        return {y, height - 1 - x};
    case ImageOrientation::RightMirrored:
        return {width - 1 - y, height - 1 - x};
    case ImageOrientation::Left:
        return {width - 1 - y, x};
    }
    return {x, y};
}

bool turnsSideways(ImageOrientation orientation) {
    // This relies on the enum order: the values 5 to 8 are quarter turns, which swap width and
    // height.
    return orientation >= ImageOrientation::LeftMirrored;
}

} // namespace

Image::Image(int width, int height, std::vector<std::uint8_t> rgba, double scale,
             ImageOrientation orientation) {
    // A size mismatch leaves the default, empty image.
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4)
        return;
    for (size_t i = 0; i < rgba.size(); i += 4)
        setWord(&rgba[i], premultipliedWord(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]));
    m_width = width;
    m_height = height;
    m_scale = scale;
    m_orientation = orientation;
    m_pixels = std::move(rgba);
}

Image Image::fromPremultiplied(int width, int height, std::vector<std::uint8_t> pixels, double scale,
                               ImageOrientation orientation) {
    Image image;
    if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * size_t(height) * 4)
        return image;
    image.m_width = width;
    image.m_height = height;
    image.m_scale = scale;
    image.m_orientation = orientation;
    image.m_pixels = std::move(pixels);
    return image;
}

void Image::premultiply(std::vector<std::uint8_t>& pixels) {
    for (size_t i = 0; i + 4 <= pixels.size(); i += 4) {
        auto word = wordAt(&pixels[i]);
        auto alpha = std::uint8_t(word >> 24);
        // Opaque pixels already equal their premultiplied form, so they are skipped.
        if (alpha != 255)
            setWord(&pixels[i], premultipliedWord(word >> 16 & 0xFF, word >> 8 & 0xFF, word & 0xFF, alpha));
    }
}

Image Image::decode(std::string_view bytes, double scale) {
    Image image;
    if (bytes.starts_with(pngSignature))
        image = decodePng(bytes);
    else if (bytes.starts_with(jpegSignature))
        image = decodeJpeg(bytes);
    // Only a decoder that reported an orientation other than Up costs a turned copy.
    if (image.m_orientation != ImageOrientation::Up)
        image = image.upright();
    // The scale is set after turning, because upright keeps the decoder's scale.
    image.m_scale = scale;
    return image;
}

Image Image::fromFile(std::filesystem::path const& path, double scale) {
    auto bytes = core::readWholeFile(path);
    return bytes ? decode(*bytes, scale) : Image{};
}

std::string Image::encodeJpeg(double quality) const {
    return gfx::encodeJpeg(*this, quality);
}

std::string Image::encodePng(PngCompression compression) const {
    return gfx::encodePng(*this, compression);
}

Image Image::resized(int width, int height) const {
    // Targets above maximumPixels are refused as well; the 64-bit product cannot overflow for int
    // sides.
    if (isEmpty() || width <= 0 || height <= 0 ||
        std::uint64_t(width) * std::uint64_t(height) > maximumPixels)
        return {};
    std::vector<float> channels(m_pixels.size());
    for (size_t i = 0; i < m_pixels.size(); i += 4) {
        auto word = wordAt(&m_pixels[i]);
        for (size_t channel = 0; channel < 4; ++channel)
            channels[i + channel] = float(word >> (24 - 8 * channel) & 0xFF);
    }
    // Rows are resampled first (m_height lines of m_width pixels become width pixels), then the
    // columns of that result (width lines of m_height pixels become height pixels).
    auto wide = resampleAxis(channels, m_height, m_width, width, true);
    auto done = resampleAxis(wide, width, m_height, height, false);
    std::vector<std::uint8_t> pixels(done.size());
    for (size_t i = 0; i < done.size(); i += 4) {
        long alpha = std::clamp(std::lround(done[i]), 0L, 255L);
        std::uint32_t word = std::uint32_t(alpha) << 24;
        for (size_t channel = 1; channel < 4; ++channel)
            word |= std::uint32_t(std::clamp(std::lround(done[i + channel]), 0L, alpha))
                    << (24 - 8 * channel);
        setWord(&pixels[i], word);
    }
    // The orientation is kept, so resizing a stored picture does not turn it.
    return fromPremultiplied(width, height, std::move(pixels), m_scale, m_orientation);
}

Image Image::upright() const {
    if (m_orientation == ImageOrientation::Up || isEmpty())
        return *this;
    bool sideways = turnsSideways(m_orientation);
    // A quarter turn swaps the sides, so a stored 4 x 2 picture with orientation Right is 2 x 4
    // upright.
    int width = sideways ? m_height : m_width;
    int height = sideways ? m_width : m_height;
    std::vector<std::uint8_t> pixels(m_pixels.size());
    auto* out = pixels.data();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, out += 4) {
            auto [storedX, storedY] = storedPosition(m_orientation, x, y, m_width, m_height);
            std::copy_n(m_pixels.data() + (size_t(storedY) * m_width + storedX) * 4, 4, out);
        }
    }
    // The orientation is left at its default of Up, because the pixels are now turned.
    return fromPremultiplied(width, height, std::move(pixels), m_scale);
}

Image Image::withScale(double scale) const {
    Image image = *this;
    image.m_scale = scale;
    return image;
}

void Image::copyAsRgba(std::uint8_t const* pixels, size_t count, std::uint8_t* rgba) {
    for (size_t i = 0; i < count * 4; i += 4) {
        // Each word is unpremultiplied and written out as R, G, B, A bytes, top byte first.
        auto straight = straightRgba(wordAt(pixels + i));
        for (size_t channel = 0; channel < 4; ++channel)
            rgba[i + channel] = std::uint8_t(straight >> (24 - 8 * channel));
    }
}

std::vector<std::uint8_t> Image::rgba() const {
    std::vector<std::uint8_t> rgba(m_pixels.size());
    copyAsRgba(m_pixels.data(), m_pixels.size() / 4, rgba.data());
    return rgba;
}

std::uint32_t Image::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    return straightRgba(premultipliedPixel(size_t(y) * m_width + x));
}

} // namespace gfx
