/*
 * Exercises the on-disk image cache, which keeps each URL's downloaded bytes in one file and, for
 * large enough pictures, the decoded pixels in a sibling file ending in .pixels. Reads use the
 * pixels file when it is sound and otherwise decode the bytes and rewrite the pixels. New bytes
 * for a URL drop its old pixels. Pixel files take at most half the size limit and never push out
 * stored bytes. Opening a cache deletes leftover temporaries, and the remote loader fills this
 * cache when it downloads and reads from it on the next load.
 */
#include "platform/core/AtomicFile.h"
#include "platform/graphics/PixelFile.h"
#include "tests/services/ImageLoadingFixture.h"

#include <gtest/gtest.h>

namespace services_tests {

namespace {

namespace fs = std::filesystem;
using services::ImageDiskCache;

// A JPEG just large enough to keep its pixels.
std::string largeJpeg(std::uint8_t shade) {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 256 * 256; ++i)
        rgba.insert(rgba.end(), {shade, std::uint8_t(i), std::uint8_t(i >> 8), 255});
    return gfx::Image(256, 256, std::move(rgba)).encodeJpeg(0.9);
}

class ImageDiskCacheTest : public ImageLoadingTest {
protected:
    void store(ImageDiskCache& cache, const std::string& url, const std::string& bytes) {
        // An ASSERT inside this helper only returns from the helper, so after a failed store the
        // test body goes on.
        ASSERT_TRUE(cache.store(url, bytes, gfx::Image::decode(bytes)));
    }
    fs::path pixelsPath(const ImageDiskCache& cache, const std::string& url) {
        return cache.pathFor(url).string() + ".pixels";
    }
    std::uint64_t pixelsOnDisk() const {
        std::uint64_t total = 0;
        for (const auto& file : filesOnDisk())
            total += file.extension() == ".pixels" ? fs::file_size(file) : 0;
        return total;
    }

    const std::string m_url = "http://images.example.com/large.jpg";
};

TEST_F(ImageDiskCacheTest, LargePicturesKeepTheirPixelsSmallOnesDoNot) {
    ImageDiskCache cache(cacheFolder(), 16 << 20);
    std::string jpeg = largeJpeg(200);
    store(cache, m_url, jpeg);
    std::string small = "http://images.example.com/small.png";
    store(cache, small, png(16, 16, 0x102030ff));
    // Two byte files plus one pixels file, which belongs to the large picture only.
    EXPECT_EQ(filesOnDisk().size(), 3u);
    EXPECT_TRUE(fs::exists(pixelsPath(cache, m_url)));
    EXPECT_FALSE(fs::exists(pixelsPath(cache, small)));

    // The pixels are what is read, without decoding the bytes, also after a restart.
    ASSERT_TRUE(core::writeFileAtomically(cache.pathFor(m_url), "no longer a picture"));
    ImageDiskCache reopened(cacheFolder(), 16 << 20);
    auto image = reopened.readImage(m_url);
    EXPECT_EQ(image.premultipliedPixels(), gfx::Image::decode(jpeg).premultipliedPixels());
    // The small PNG has no pixels file, so this read decodes its bytes.
    EXPECT_EQ(reopened.readImage(small).pixelAt(3, 3), 0x102030ffu);
    EXPECT_TRUE(reopened.readImage("http://images.example.com/unknown.jpg").isEmpty());

    // New bytes for the URL make its old pixels go.
    std::string other = largeJpeg(20);
    ASSERT_TRUE(reopened.write(m_url, other));
    // Writing new bytes removes the pixels file at once. The next read decodes the new bytes and
    // writes a fresh pixels file.
    EXPECT_FALSE(fs::exists(pixelsPath(cache, m_url)));
    EXPECT_EQ(reopened.readImage(m_url).premultipliedPixels(),
              gfx::Image::decode(other).premultipliedPixels());
    EXPECT_TRUE(fs::exists(pixelsPath(cache, m_url)));
}

TEST_F(ImageDiskCacheTest, DamagedPixelsCountAsAMissAndAreMadeAgainFromTheBytes) {
    std::string jpeg = largeJpeg(90);
    auto expected = gfx::Image::decode(jpeg).premultipliedPixels();
    // Each damage turns the pixel file's bytes into something else: nothing, the first half, the
    // same length with three middle bytes replaced, or a short unrelated string.
    const std::pair<const char*, std::function<std::string(std::string)>> damages[] = {
        {"empty", [](std::string) { return std::string(); }},
        {"truncated", [](std::string bytes) { return bytes.substr(0, bytes.size() / 2); }},
        {"changed", [](std::string bytes) { return bytes.replace(bytes.size() / 2, 3, "xyz"); }},
        {"other file", [](std::string) { return std::string("RGBAPIX1"); }},
    };
    for (const auto& [what, damage] : damages) {
        SCOPED_TRACE(what);
        ImageDiskCache cache(cacheFolder(), 16 << 20);
        store(cache, m_url, jpeg);
        auto pixels = pixelsPath(cache, m_url);
        ASSERT_TRUE(core::writeFileAtomically(pixels, damage(*core::readWholeFile(pixels))));
        // The damaged pixels count as a miss: the picture comes from the bytes, and the pixel file
        // is rewritten so that it decodes again.
        EXPECT_EQ(cache.readImage(m_url).premultipliedPixels(), expected);
        EXPECT_FALSE(gfx::readPixelFile(pixels).isEmpty());
        // The rewritten file is damaged again and then read through a freshly opened cache, so the
        // check also covers a cache that has just started.
        ASSERT_TRUE(core::writeFileAtomically(pixels, damage(*core::readWholeFile(pixels))));
        ImageDiskCache reopened(cacheFolder(), 16 << 20);
        EXPECT_EQ(reopened.readImage(m_url).premultipliedPixels(), expected);
        EXPECT_FALSE(gfx::readPixelFile(pixels).isEmpty());
    }

    // With the bytes damaged as well, nothing is left.
    ImageDiskCache cache(cacheFolder(), 16 << 20);
    ASSERT_TRUE(core::writeFileAtomically(pixelsPath(cache, m_url), "damaged"));
    // Only the first 100 bytes of the JPEG are kept, which leaves nothing to decode.
    ASSERT_TRUE(core::writeFileAtomically(cache.pathFor(m_url), jpeg.substr(0, 100)));
    EXPECT_TRUE(cache.readImage(m_url).isEmpty());
    // The failed read removes both files, and the cache then counts zero bytes.
    EXPECT_TRUE(filesOnDisk().empty());
    EXPECT_EQ(cache.totalSize(), 0u);
}

TEST_F(ImageDiskCacheTest, PixelsTakeAtMostHalfTheLimitAndNeverPushOutTheirBytes) {
    std::string jpeg = largeJpeg(150);
    // Each pixel file is counted as 24 bytes beyond its 256 × 256 × 4 pixel bytes: 262,168 bytes.
    std::uint64_t pixelFileSize = 24 + 256 * 256 * 4;
    // The limit is 655,420 bytes. Half of it, 327,710, holds one pixel file but not two.
    std::uint64_t limit = pixelFileSize * 5 / 2;
    auto url = [](int i) { return "http://images.example.com/" + std::to_string(i) + ".jpg"; };
    ImageDiskCache cache(cacheFolder(), limit);
    for (int i = 0; i < 4; ++i)
        store(cache, url(i), jpeg);
    // After four stores exactly one pixel file remains, and it belongs to url(3), the latest
    // store.
    EXPECT_EQ(pixelsOnDisk(), pixelFileSize);
    EXPECT_LE(cache.totalSize(), limit);
    // The four byte files plus that one pixel file: no JPEG was removed to make room.
    EXPECT_EQ(filesOnDisk().size(), 5u);
    EXPECT_TRUE(fs::exists(pixelsPath(cache, url(3))));
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(cache.readImage(url(i)).isEmpty());
    // Reading all four entries leaves url(3)'s pixel file in place.
    EXPECT_TRUE(fs::exists(pixelsPath(cache, url(3))));

    // A limit too small for any pixels keeps only bytes.
    ImageDiskCache tight(cacheFolder(), pixelFileSize);
    EXPECT_EQ(pixelsOnDisk(), 0u);
    // The read succeeds from the bytes and writes no pixel file.
    EXPECT_FALSE(tight.readImage(url(3)).isEmpty());
    EXPECT_EQ(pixelsOnDisk(), 0u);
    EXPECT_EQ(filesOnDisk().size(), 4u);
}

TEST_F(ImageDiskCacheTest, OpeningRemovesTheTemporariesOfInterruptedWrites) {
    {
        ImageDiskCache cache(cacheFolder(), 1 << 20);
        store(cache, m_url, largeJpeg(90));
    }
    // The file is named like a temporary left by an interrupted write to the entry: a leading dot,
    // the entry's file name and a .tmp- suffix.
    auto stale =
        cacheFolder() /
        ("." + ImageDiskCache(cacheFolder(), 1 << 20).pathFor(m_url).filename().string() + ".tmp-abc123");
    ASSERT_TRUE(core::writeFileAtomically(stale, std::string(4096, 'x')));
    ImageDiskCache reopened(cacheFolder(), 1 << 20);
    // Opening deleted the temporary, while the finished entry still reads.
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_FALSE(reopened.readImage(m_url).isEmpty());
}

TEST_F(ImageDiskCacheTest, TheLoaderKeepsTheDownloadedPictureAndItsPixels) {
    std::string jpeg = largeJpeg(60);
    serve(m_url, jpeg);
    auto loader = services::RemoteImageLoader::create(cacheFolder());
    LoadOutcome downloaded;
    loader->load(m_url, downloaded.recorder());
    ASSERT_TRUE(waitUntil("the download", [&] { return downloaded.calls > 0; }));
    ASSERT_TRUE(downloaded.image);
    // Called before a second cache instance reads the folder, so the checks below see what the
    // loader stored.
    loader->finishStores();
    ImageDiskCache stored(cacheFolder(), 16 << 20);
    EXPECT_EQ(core::readWholeFile(stored.pathFor(m_url)), jpeg);
    EXPECT_TRUE(fs::exists(pixelsPath(stored, m_url)));

    auto again = services::RemoteImageLoader::create(cacheFolder());
    LoadOutcome fromDisk;
    again->load(m_url, fromDisk.recorder());
    ASSERT_TRUE(waitUntil("the load from disk", [&] { return fromDisk.calls > 0; }));
    ASSERT_TRUE(fromDisk.image);
    EXPECT_TRUE(fromDisk.fromCache);
    EXPECT_EQ(fromDisk.image->premultipliedPixels(), downloaded.image->premultipliedPixels());
    // Only the byte file and the pixels file exist, and only one network request was made: the
    // second loader was served from disk.
    EXPECT_EQ(filesOnDisk().size(), 2u);
    EXPECT_EQ(requestsFor(m_url), 1u);
}

} // namespace

} // namespace services_tests
