/*
 * Writes and reads the pixel file format. encodePixelFile turns an image upright, copies its
 * pixels as RGBA after the header and seals them with a checksum. readPixelFile checks the header
 * against the file's size, and the checksum against the pixels, before it builds an Image.
 */
#include "platform/graphics/PixelFile.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace gfx {

// The header's numbers are copied to and from memory as they are, which gives the file's
// little-endian order only on a little-endian machine.
static_assert(std::endian::native == std::endian::little, "pixel files are read as stored");

namespace {

constexpr std::string_view magic{"RGBAPIX1"};

struct Header {
    char magic[8];
    std::uint32_t width;
    std::uint32_t height;
    std::uint64_t checksum;
};
// 8 + 4 + 4 + 8 bytes with no padding, so the struct is the header's byte layout.
static_assert(sizeof(Header) == 24);

// A Fletcher-style sum over the size and the pixels' 64-bit words: cheap next to reading the pixels, and
// it notices changed, lost or swapped words.
std::uint64_t checksum(std::uint32_t width, std::uint32_t height, std::uint8_t const* data, size_t size) {
    // Seeding with both dimensions makes the same pixels under another width and height sum
    // differently. The running sum of sums is what makes word order count.
    std::uint64_t sum = std::uint64_t{width} << 32 | height;
    std::uint64_t sumOfSums = sum;
    size_t offset = 0;
    for (; offset + 8 <= size; offset += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + offset, 8);
        sum += word;
        sumOfSums += sum;
    }
    std::uint64_t tail = 0;
    // Up to seven trailing bytes are summed as one zero-padded word. With whole RGBA pixels this
    // is 0 or 4 bytes.
    std::memcpy(&tail, data + offset, size - offset);
    sum += tail;
    sumOfSums += sum;
    return sum ^ std::rotl(sumOfSums, 32);
}

bool readAll(int fd, std::uint8_t* data, size_t size, off_t offset) {
    while (size > 0) {
        ssize_t got = ::pread(fd, data, size, offset);
        if (got < 0 && errno == EINTR)
            continue;
        // A read of 0 bytes is end of file, so a file shorter than asked fails.
        if (got <= 0)
            return false;
        data += got;
        size -= static_cast<size_t>(got);
        offset += got;
    }
    return true;
}

bool isValid(Header const& header, std::uint64_t fileSize) {
    std::uint64_t pixels = std::uint64_t{header.width} * header.height;
    // The exact size check also refuses extra bytes: a 2 by 3 picture must be 24 + 2*3*4 = 48
    // bytes. The && chain multiplies by 4 only after pixels has passed the maximumPixels bound.
    return std::string_view(header.magic, sizeof header.magic) == magic && pixels > 0 &&
           pixels <= Image::maximumPixels && header.width <= INT32_MAX && header.height <= INT32_MAX &&
           fileSize == sizeof(Header) + pixels * 4;
}

Image readOpenPixelFile(int fd) {
    struct stat status {};
    Header header{};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        !readAll(fd, reinterpret_cast<std::uint8_t*>(&header), sizeof header, 0) ||
        !isValid(header, static_cast<std::uint64_t>(status.st_size)))
        return {};
    std::vector<std::uint8_t> rgba(size_t{header.width} * header.height * 4);
    if (!readAll(fd, rgba.data(), rgba.size(), sizeof header) ||
        checksum(header.width, header.height, rgba.data(), rgba.size()) != header.checksum)
        return {};
    return Image(static_cast<int>(header.width), static_cast<int>(header.height), std::move(rgba));
}

} // namespace

std::string encodePixelFile(Image const& image) {
    if (image.isEmpty())
        return {};
    // Turned images are made upright first, so the file holds upright rows and no orientation.
    if (image.orientation() != ImageOrientation::Up)
        return encodePixelFile(image.upright());
    // The pixels go straight into the file's bytes: a picture in transit is held once more, not three times.
    Header header{};
    std::memcpy(header.magic, magic.data(), sizeof header.magic);
    header.width = static_cast<std::uint32_t>(image.width());
    header.height = static_cast<std::uint32_t>(image.height());
    std::string bytes(sizeof header + image.byteCount(), '\0');
    auto* rgba = reinterpret_cast<std::uint8_t*>(bytes.data() + sizeof header);
    Image::copyAsRgba(image.premultipliedPixels().data(), image.byteCount() / 4, rgba);
    // The checksum is taken over the bytes as written. The header is copied in only once it is
    // complete.
    header.checksum = checksum(header.width, header.height, rgba, image.byteCount());
    std::memcpy(bytes.data(), &header, sizeof header);
    return bytes;
}

Image readPixelFile(std::filesystem::path const& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    Image image = readOpenPixelFile(fd);
    ::close(fd);
    return image;
}

} // namespace gfx
