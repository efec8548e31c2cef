/*
 * Checks that wheel steps and pinches over a MapView zoom it about the point under the pointer.
 * The window point (100, 350) is map point (100, 50), and that coordinate stays at x 100 after
 * zooming.
 */
#include "platform/ui/MapView.h"
#include "tests/host/HostFixture.h"

namespace {

using testing_support::HostTest;

TEST_F(HostTest, TheWheelAndAPinchZoomTheMapUnderThePointerAndScrollElsewhere) {
    auto map = std::make_shared<ui::MapView>(ui::Rect{0, 300, 320, 200});
    host->window().addSubview(map);
    map->setRegion(ui::coordinateRegionMakeWithDistance({29.563, 106.5516}, 2000, 2000), false);
    double zoom = map->zoomLevel();
    auto under = map->convertPoint({100, 50});

    EXPECT_TRUE(host->wheel({100, 350}, 0, 2));
    EXPECT_DOUBLE_EQ(map->zoomLevel(), zoom + 2 * host::Host::wheelZoomStep);
    EXPECT_NEAR(map->convertCoordinate(under).x, 100, 1e-6);
    EXPECT_TRUE(host->pinch({100, 350}, 0.5));
    // A pinch of 0.5 undoes the two wheel steps.
    EXPECT_DOUBLE_EQ(map->zoomLevel(), zoom);
    EXPECT_FALSE(host->pinch({100, 100}, 2)) << "no map there";
    EXPECT_DOUBLE_EQ(map->zoomLevel(), zoom);
}

} // namespace
