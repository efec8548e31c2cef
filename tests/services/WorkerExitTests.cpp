#include "tests/services/ImageLoadingFixture.h"

#include <cstdlib>

namespace services_tests {

namespace {

// The process ends while the image worker is busy with loads: the worker stops before the statics and
// the libraries it uses are torn down.
TEST_F(ImageLoadingTest, TheProcessEndsCleanlyWithImageLoadsInFlight) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            auto& loader = services::RemoteImageLoader::shared();
            loader.setCacheFolder(cacheFolder());
            for (int i = 0; i < 20000; ++i)
                loader.load("http://images.example.com/in-flight/" + std::to_string(i) + ".png", {});
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(ImageLoadingTest, EndedWorkDropsLoadsInFlightAndLaterLoadsStillWork) {
    serve("later.png", png(2, 2, 0xff0000ff));
    auto& loader = services::RemoteImageLoader::shared();
    loader.setCacheFolder(cacheFolder());
    LoadOutcome dropped;
    loader.load("http://images.example.com/ended/dropped.png", dropped.recorder());
    services::RemoteImageLoader::endWork();
    LoadOutcome later;
    loader.load("http://images.example.com/ended/later.png", later.recorder());
    ASSERT_TRUE(waitUntil("the load after the end of the work", [&] { return later.calls > 0; }));
    EXPECT_TRUE(later.image);
    loop().runUntilIdle();
    EXPECT_EQ(dropped.calls, 0);
}

} // namespace

} // namespace services_tests
