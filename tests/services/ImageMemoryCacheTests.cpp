/*
 * Checks the byte bound of the in-memory image cache: the picture found or inserted longest ago
 * goes first, a picture as large as the whole bound is kept, and a larger one is neither kept nor
 * makes anything go.
 */
#include "platform/services/images/ImageMemoryCache.h"

#include <gtest/gtest.h>

namespace {

// A picture of the pixels' bytes: 4 a pixel.
std::shared_ptr<const gfx::Image> pictureOf(int pixels) {
    return std::make_shared<const gfx::Image>(pixels, 1, std::vector<std::uint8_t>(size_t(pixels) * 4, 90));
}

TEST(ImageMemoryCache, PastItsBoundTheImageSeenLongestAgoGoesFirst) {
    // Each 25-pixel picture is 100 bytes, so three fill the 300-byte bound. Finding a makes b the
    // one seen longest ago, so inserting d drops b.
    services::ImageMemoryCache cache(300);
    cache.insert("a", pictureOf(25));
    cache.insert("b", pictureOf(25));
    cache.insert("c", pictureOf(25));
    ASSERT_TRUE(cache.find("a"));
    cache.insert("d", pictureOf(25));
    EXPECT_EQ(cache.totalSize(), 300u);
    EXPECT_FALSE(cache.find("b"));
    for (const char* kept : {"a", "c", "d"})
        EXPECT_TRUE(cache.find(kept)) << kept;
}

TEST(ImageMemoryCache, APictureOfTheWholeBoundIsKeptAndOneLargerIsNot) {
    services::ImageMemoryCache cache(400);
    cache.insert("small", pictureOf(10));
    cache.insert("whole", pictureOf(100));
    EXPECT_TRUE(cache.find("whole"));
    EXPECT_FALSE(cache.find("small"));
    cache.insert("larger", pictureOf(101));
    EXPECT_FALSE(cache.find("larger"));
    EXPECT_TRUE(cache.find("whole")) << "a picture that is not kept drops nothing";
    EXPECT_EQ(cache.totalSize(), 400u);
}

} // namespace
