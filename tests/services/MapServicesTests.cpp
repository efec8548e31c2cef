/*
 * Checks that map services load tiles by filling the tile URL template from settings and fetching
 * it through the shared remote image loader. It also checks that position watching passes
 * simulated positions on only while the watch handle lives. The fixture points the shared loader
 * at the test cache folder and resets the shared position service around each test, with its
 * system source removed so that only simulated positions arrive. Settings are reset afterwards so
 * the tile template is not carried into later tests.
 */
#include "platform/core/Settings.h"
#include "platform/services/location/PositionService.h"
#include "platform/services/map/MapServices.h"
#include "tests/services/ImageLoadingFixture.h"

namespace services_tests {

class MapServicesTest : public ImageLoadingTest {
protected:
    void SetUp() override {
        ImageLoadingTest::SetUp();
        services::RemoteImageLoader::shared().setCacheFolder(cacheFolder());
        services::PositionService::shared().reset();
        services::PositionService::shared().setSystemSource(nullptr);
    }
    void TearDown() override {
        services::PositionService::shared().reset();
        core::Settings::reset();
        ImageLoadingTest::TearDown();
    }
};

TEST_F(MapServicesTest, TilesComeFromTheTileServiceThroughTheImageLoader) {
    core::Settings::set(services::MapServices::tileSettingKey,
                        core::Value("http://tiles.test/{z}/{x}/{y}.png"));
    // The tile {15, 26082, 13565} fills {z}/{x}/{y} in that order to give this path, and only this
    // path is served.
    serve("/15/26082/13565.png", png(256, 256, 0xF2EEE6FF));
    services::MapServices services;
    std::shared_ptr<const gfx::Image> arrived;
    int calls = 0;
    services.loadTile({15, 26082, 13565}, [&](auto image) {
        ++calls;
        arrived = std::move(image);
    });
    // This second tile is cancelled at once, so its completion must never run; the count of 1
    // below checks that.
    auto cancelled = services.loadTile({15, 1, 1}, [&](auto) { ++calls; });
    services.cancelTile(cancelled);
    ASSERT_TRUE(waitUntil("the tile", [&] { return arrived != nullptr; }));
    // Drains the loop after the first tile arrives, so a late completion for the cancelled tile
    // would be counted before the check.
    loop().runUntilIdle();
    EXPECT_EQ(arrived->width(), 256);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(m_transport->requests().front().url, "http://tiles.test/15/26082/13565.png");
}

TEST_F(MapServicesTest, ThePositionReachesTheMapWhileItWatches) {
    services::MapServices services;
    std::vector<ui::Coordinate> seen;
    auto watch = services.watchPosition([&](ui::Coordinate at) { seen.push_back(at); });
    services::PositionService::setSimulatedPosition("29.563,106.5516");
    loop().runUntilIdle();
    // Dropping the watch handle ends the watch, so the second position must not reach seen.
    watch.reset();
    services::PositionService::setSimulatedPosition("28.2282,112.9388");
    loop().runUntilIdle();
    EXPECT_EQ(seen, (std::vector<ui::Coordinate>{{29.563, 106.5516}}));
}

} // namespace services_tests
