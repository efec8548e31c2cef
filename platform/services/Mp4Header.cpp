/*
 * Reads an MP4's duration through a ReadAt function, so one parser serves both a byte buffer and a
 * file read by seeking. durationIn() finds the top-level moov box, then mvhd within its payload.
 * It reads at most 32 bytes of that payload and divides the duration by the timescale. findBox()
 * walks box headers by their sizes and checks each against the room left.
 */
#include "platform/services/Mp4Header.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <string>

namespace services {

namespace {

// Reads `length` bytes at `offset`; fewer when the source ends first.
using ReadAt = std::function<std::string(std::uint64_t offset, std::uint64_t length)>;

// A byte range of the source: where a box's payload starts and how long it is.
struct Span {
    std::uint64_t offset{0};
    std::uint64_t size{0};
};

// Most significant byte first: bytes 00 00 03 E8 give 1000. Callers pass at most 8 bytes.
std::uint64_t bigEndian(std::string_view bytes) {
    std::uint64_t value = 0;
    for (unsigned char byte : bytes)
        value = (value << 8) | byte;
    return value;
}

// The payload of the first box of the given type among the boxes that fill `container`; nothing when a
// box header is cut short or a box claims more than is left.
std::optional<Span> findBox(const ReadAt& read, Span container, std::string_view type) {
    std::uint64_t position = container.offset;
    std::uint64_t end = container.offset + container.size;
    while (position < end) {
        std::uint64_t left = end - position;
        // Up to 16 bytes covers the 8-byte header plus a 64-bit size that may follow it.
        std::string header = read(position, std::min<std::uint64_t>(left, 16));
        if (header.size() < 8)
            return std::nullopt;
        std::uint64_t size = bigEndian(std::string_view(header).substr(0, 4));
        std::uint64_t headerSize = 8;
        // Size 1 means a 64-bit size follows the type; size 0 means the box runs to the end of its
        // container.
        if (size == 1) {
            if (header.size() < 16)
                return std::nullopt;
            size = bigEndian(std::string_view(header).substr(8, 8));
            headerSize = 16;
        } else if (size == 0) {
            size = left;
        }
        // This check also keeps every step at least 8 bytes, so the walk always advances and stays
        // inside the container.
        if (size < headerSize || size > left)
            return std::nullopt;
        if (std::string_view(header).substr(4, 4) == type)
            return Span{position + headerSize, size - headerSize};
        position += size;
    }
    return std::nullopt;
}

// Version and flags, then the times and the scale: 32-bit fields in version 0, 64-bit times in version 1.
std::optional<double> movieHeaderDuration(std::string_view payload) {
    if (payload.empty())
        return std::nullopt;
    std::uint64_t timescale = 0;
    std::uint64_t duration = 0;
    std::uint64_t unknown = 0;
    // Version 0 has the timescale at 12 and the duration at 16. Version 1 widens the two times to
    // 8 bytes each, moving the timescale to 20 and the duration to 24.
    if (payload[0] == 0 && payload.size() >= 20) {
        timescale = bigEndian(payload.substr(12, 4));
        duration = bigEndian(payload.substr(16, 4));
        unknown = std::numeric_limits<std::uint32_t>::max();
    } else if (payload[0] == 1 && payload.size() >= 32) {
        timescale = bigEndian(payload.substr(20, 4));
        duration = bigEndian(payload.substr(24, 8));
        unknown = std::numeric_limits<std::uint64_t>::max();
    } else {
        return std::nullopt;
    }
    // An all-ones duration marks it unknown.
    if (timescale == 0 || duration == unknown)
        return std::nullopt;
    // A timescale of 600 with a duration of 7200 gives 12 seconds.
    return static_cast<double>(duration) / static_cast<double>(timescale);
}

std::optional<double> durationIn(const ReadAt& read, std::uint64_t size) {
    auto movie = findBox(read, {0, size}, "moov");
    if (!movie)
        return std::nullopt;
    auto header = findBox(read, *movie, "mvhd");
    if (!header)
        return std::nullopt;
    return movieHeaderDuration(read(header->offset, std::min<std::uint64_t>(header->size, 32)));
}

} // namespace

std::optional<double> Mp4Header::duration(std::string_view bytes) {
    auto read = [bytes](std::uint64_t offset, std::uint64_t length) {
        return std::string(bytes.substr(offset, length));
    };
    return durationIn(read, bytes.size());
}

std::optional<double> Mp4Header::durationOfFile(const std::filesystem::path& file) {
    std::error_code error;
    auto size = std::filesystem::file_size(file, error);
    std::ifstream stream(file, std::ios::binary);
    // Both the size and the open must succeed; the size bounds the top-level walk.
    if (error || !stream)
        return std::nullopt;
    auto read = [&stream](std::uint64_t offset, std::uint64_t length) {
        std::string bytes(length, '\0');
        // A short earlier read sets eof and fail, which would make seekg fail; clear() resets
        // them.
        stream.clear();
        stream.seekg(static_cast<std::streamoff>(offset));
        stream.read(bytes.data(), static_cast<std::streamsize>(length));
        // Trimmed to what was actually read, so a file cut short gives findBox a short header and
        // nothing is returned.
        bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(stream.gcount(), 0)));
        return bytes;
    };
    return durationIn(read, size);
}

} // namespace services
