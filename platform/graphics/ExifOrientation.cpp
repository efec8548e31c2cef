/*
 * Finds the orientation value in an EXIF APP1 payload. The signature is followed by a TIFF block
 * whose first two bytes give its byte order, and TiffReader reads every number in that order with
 * bounds checks, so a short or damaged block yields no value instead of a read past the end.
 * exifOrientation follows the offset at byte 4 to the first directory, walks its 12-byte entries,
 * and returns the value of the first orientation tag. Anything missing or malformed gives Up.
 */
#include "platform/graphics/ExifOrientation.h"

#include <cstdint>
#include <optional>

namespace gfx {

namespace {

constexpr std::string_view exifSignature{"Exif\0\0", 6};
constexpr std::uint16_t orientationTag = 0x0112;
constexpr std::uint16_t shortType = 3;

// Reads the TIFF block's numbers in its own byte order; every read is bounds-checked.
class TiffReader {
public:
    explicit TiffReader(std::string_view tiff) : m_tiff(tiff), m_bigEndian(tiff.starts_with("MM")) {}

    std::optional<std::uint32_t> read(size_t offset, size_t size) const {
        if (offset > m_tiff.size() || size > m_tiff.size() - offset)
            return std::nullopt;
        std::uint32_t value = 0;
        for (size_t i = 0; i < size; ++i) {
            // Little-endian reads take the bytes from last to first, so the two bytes 0x08 0x00 at
            // a little-endian offset become 8.
            auto byte = static_cast<std::uint8_t>(m_tiff[offset + (m_bigEndian ? i : size - 1 - i)]);
            value = (value << 8) | byte;
        }
        return value;
    }

private:
    std::string_view m_tiff;
    bool m_bigEndian;
};

} // namespace

ImageOrientation exifOrientation(std::string_view app1) {
    if (!app1.starts_with(exifSignature))
        return ImageOrientation::Up;
    auto tiff = app1.substr(exifSignature.size());
    if (!tiff.starts_with(std::string_view("II*\0", 4)) && !tiff.starts_with(std::string_view("MM\0*", 4)))
        return ImageOrientation::Up;
    TiffReader reader(tiff);
    auto directory = reader.read(4, 4);
    auto entries = directory ? reader.read(*directory, 2) : std::nullopt;
    for (std::uint32_t i = 0; entries && i < *entries; ++i) {
        size_t entry = size_t{*directory} + 2 + size_t{i} * 12;
        if (reader.read(entry, 2) != orientationTag)
            continue;
        auto value = reader.read(entry + 8, 2);
        if (reader.read(entry + 2, 2) != shortType || !value || *value < 1 || *value > 8)
            return ImageOrientation::Up;
        return static_cast<ImageOrientation>(*value);
    }
    return ImageOrientation::Up;
}

} // namespace gfx
