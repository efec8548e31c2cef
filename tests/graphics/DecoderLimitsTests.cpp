/*
 * Checks that the PNG, JPEG and GIF decoders refuse pictures whose headers declare sizes far
 * beyond their data, without first allocating for those sizes, and that pictures within the limits
 * still decode. The helpers take a small real picture, or hand-built GIF bytes, and rewrite only
 * the declared size. AllocationWatch records the largest single allocation made while a decode
 * runs; it works only under AddressSanitizer, and without it the test checks only that the result
 * is empty.
 */
#include "platform/graphics/AnimatedImage.h"
#include "platform/graphics/Image.h"

#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <zlib.h>

#if defined(__SANITIZE_ADDRESS__)
// Defined when AddressSanitizer is on, detected the GCC way here and the Clang way below.
#define BRV_WATCHES_ALLOCATIONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRV_WATCHES_ALLOCATIONS 1
#endif
#endif

#ifdef BRV_WATCHES_ALLOCATIONS
// The sanitizer runtime's hook on every allocation (GCC ships no header for it).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

namespace {

// The largest single allocation while a decoder runs; the sanitizer's allocator tells it.
class AllocationWatch {
public:
    // Installs the hooks once, through the function-local static, and reports whether the
    // sanitizer accepted them; without the sanitizer the answer is false.
    static bool available() {
#ifdef BRV_WATCHES_ALLOCATIONS
        static bool installed =
            __sanitizer_install_malloc_and_free_hooks(record, [](const volatile void*) {}) != 0;
        return installed;
#else
        return false;
#endif
    }

    // Resets the maximum and records only while work runs, so allocations the test makes before or
    // after are not counted.
    static size_t largestDuring(std::function<void()> const& work) {
        s_largest = 0;
        s_watching = true;
        work();
        s_watching = false;
        return s_largest;
    }

private:
    static void record(const volatile void*, size_t size) {
        if (s_watching && size > s_largest)
            s_largest = size;
    }

    // Atomic because the hook may be called on whichever thread allocates.
    static inline std::atomic<size_t> s_largest{0};
    static inline std::atomic<bool> s_watching{false};
};

void putBigEndian(std::string& bytes, size_t at, std::uint32_t value, int length) {
    for (int i = 0; i < length; ++i)
        bytes[at + size_t(i)] = char(value >> (8 * (length - 1 - i)));
}

std::string smallPicture(bool png) {
    gfx::Image picture(16, 16, std::vector<std::uint8_t>(16 * 16 * 4, 200));
    return png ? picture.encodePng() : picture.encodeJpeg(0.9);
}

// A PNG whose header declares the size over the data of a 16 x 16 picture.
std::string pngDeclaring(std::uint32_t width, std::uint32_t height) {
    auto bytes = smallPicture(true);
    // Width and height sit at bytes 16 and 20: the IHDR data that follows the 8-byte signature,
    // the chunk length and the chunk type.
    putBigEndian(bytes, 16, width, 4);
    putBigEndian(bytes, 20, height, 4);
    // The chunk's CRC covers its type and its 13 data bytes, 17 bytes from 12, and is stored right
    // after them at 29; left stale, the file would be refused for its checksum rather than for its
    // size.
    auto crc = crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + 12), 17);
    putBigEndian(bytes, 29, static_cast<std::uint32_t>(crc), 4);
    return bytes;
}

// A JPEG whose frame header declares the size over the data of a 16 x 16 picture.
std::string jpegDeclaring(std::uint16_t width, std::uint16_t height) {
    auto bytes = smallPicture(false);
    auto frame = bytes.find("\xFF\xC0");
    // In the frame header the marker is followed by a two-byte length and a precision byte, so the
    // height is at 5 and the width at 7, big-endian.
    putBigEndian(bytes, frame + 5, height, 2);
    putBigEndian(bytes, frame + 7, width, 2);
    return bytes;
}

void putLittleEndian(std::string& bytes, std::uint16_t value) {
    bytes += char(value & 0xFF);
    bytes += char(value >> 8);
}

// A GIF with a screen and one frame of the given sizes, and a few bytes of picture data.
std::string gifDeclaring(std::uint16_t screenWidth, std::uint16_t screenHeight, std::uint16_t frameWidth,
                         std::uint16_t frameHeight) {
    std::string bytes = "GIF89a";
    putLittleEndian(bytes, screenWidth);
    putLittleEndian(bytes, screenHeight);
    bytes += std::string("\x80\x00\x00\x00\x00\x00\xFF\xFF\xFF", 9);
    bytes += ',';
    putLittleEndian(bytes, 0);
    putLittleEndian(bytes, 0);
    putLittleEndian(bytes, frameWidth);
    putLittleEndian(bytes, frameHeight);
    bytes += std::string("\x00\x02\x02\x4C\x01\x00\x3B", 7);
    return bytes;
}

TEST(DecoderLimitsTest, DeclaredSizesBeyondTheDataAreRefusedBeforeAnythingIsAllocatedForThem) {
    struct Case {
        const char* name;
        std::string bytes;
        bool gif;
    };
    Case cases[] = {
        {"PNG 8192 x 8192", pngDeclaring(8192, 8192), false},
        {"PNG 4096 x 4096", pngDeclaring(4096, 4096), false},
        {"JPEG 8192 x 8192", jpegDeclaring(8192, 8192), false},
        {"GIF frame 8000 x 8000", gifDeclaring(4, 2, 8000, 8000), true},
        {"GIF frame 30000 x 30000", gifDeclaring(4, 2, 30000, 30000), true},
        {"GIF screen 8000 x 8000", gifDeclaring(8000, 8000, 8000, 8000), true},
    };
    // 4 MiB, where one 8192 by 8192 RGBA buffer would take 256 MiB and a 4096 by 4096 one 64 MiB.
    constexpr size_t plenty = 4 << 20;
    bool watched = AllocationWatch::available();
    for (auto& c : cases) {
        bool empty = false;
        auto largest = AllocationWatch::largestDuring([&] {
            empty = c.gif ? gfx::AnimatedImage::decodeGif(c.bytes).isEmpty()
                          : gfx::Image::decode(c.bytes).isEmpty();
        });
        EXPECT_TRUE(empty) << c.name;
        if (watched) {
            EXPECT_LT(largest, plenty) << c.name;
        }
    }
}

TEST(DecoderLimitsTest, PicturesWithinTheLimitsStillDecode) {
    // 4000 pixels wide but only 8000 pixels in all: a long side alone must not be refused.
    gfx::Image wide(4000, 2, std::vector<std::uint8_t>(4000 * 2 * 4, 90));
    for (auto& bytes : {wide.encodePng(), wide.encodeJpeg(1.0), smallPicture(true), smallPicture(false)})
        EXPECT_FALSE(gfx::Image::decode(bytes).isEmpty()) << bytes.size();
    EXPECT_EQ(gfx::AnimatedImage::decodeGif(gifDeclaring(1, 1, 1, 1)).frames().size(), 1u);
}

} // namespace
