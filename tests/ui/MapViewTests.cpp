/*
 * Exercises the map view's tile geometry, region fitting, annotation views, tile loading,
 * gestures, rendering and handling of bad coordinates. Each fixture test installs a
 * FakeEnvironment before making a 320 by 480 window that holds a 320 by 400 map 40 points down,
 * centred on chongqing with a 2000 by 2000 metre region. Tile requests wait in the environment's
 * pending table until a test calls deliverAll, so the test decides when tiles arrive. Positions
 * reach the map only through the handler the environment keeps. A RecordingMapDelegate counts the
 * map's callbacks for later assertions.
 */
#include "platform/graphics/Image.h"
#include "platform/ui/MapView.h"
#include "platform/ui/Renderer.h"
#include "tests/ui/UiFixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {

using ui::Coordinate;
using ui::MapAnnotation;
using ui::MapAnnotationView;
using ui::MapTileKey;
using ui::MapView;

// Centre of every fixture map; the geometry test expects it in tile 26082, 13565 at zoom 15.
constexpr Coordinate chongqing{29.563, 106.5516};

// An annotation at whatever coordinate it was built with, so a test can place it anywhere, off the
// earth included.
class Pin final : public MapAnnotation {
public:
    Pin(Coordinate at, int tag) : at(at), tag(tag) {}
    Coordinate coordinate() const override { return at; }
    Coordinate at;
    int tag;
};

// Tiles and positions that the test hands out.
class FakeEnvironment final : public ui::MapEnvironment {
public:
    // Each request gets the next token, starting at 1, and waits in pending until deliverAll; the
    // map later passes that token to cancelTile.
    std::uint64_t loadTile(const MapTileKey& tile, TileHandler handler) override {
        pending[++lastToken] = {tile, std::move(handler)};
        return lastToken;
    }
    // Counts every cancel, even of a token no longer pending, so a test can see that the map gave
    // up loads.
    void cancelTile(std::uint64_t token) override {
        pending.erase(token);
        ++cancelled;
    }
    // Keeps the handler so the test can push positions, but only a weak reference to the returned
    // handle: once the map drops its handle, watching expires, which is how a test sees the watch
    // end.
    std::shared_ptr<void> watchPosition(PositionHandler handler) override {
        position = std::move(handler);
        auto watch = std::make_shared<int>(0);
        watching = watch;
        return watch;
    }

    // Each tile of one colour, unlike its neighbours'.
    static std::array<std::uint8_t, 4> colourOf(const MapTileKey& tile) {
        // Red follows x mod 3 and green y mod 3, so tiles side by side or one above the other
        // differ in a channel; for tile 26082, 13565 the remainders are 0 and 2, giving 30, 230,
        // 90.
        constexpr std::array<std::uint8_t, 3> levels{30, 130, 230};
        return {levels[static_cast<size_t>(tile.x % 3)], levels[static_cast<size_t>(tile.y % 3)], 90, 255};
    }

    void deliverAll() {
        // The table is moved out and cleared before any handler runs, so tiles the map asks for
        // while handling a delivery go into a fresh table and wait for the next call instead of
        // changing the one being walked.
        auto delivering = std::move(pending);
        pending.clear();
        for (auto& [token, load] : delivering) {
            auto colour = colourOf(load.first);
            std::vector<std::uint8_t> pixels;
            // A 256 by 256 image at four bytes per pixel, 262144 bytes, all in the tile's colour.
            for (int pixel = 0; pixel < 256 * 256; ++pixel)
                pixels.insert(pixels.end(), colour.begin(), colour.end());
            load.second(std::make_shared<gfx::Image>(256, 256, std::move(pixels)));
        }
    }

    // Requests not yet delivered or cancelled, keyed by token in the order they were issued.
    std::map<std::uint64_t, std::pair<MapTileKey, TileHandler>> pending;
    std::uint64_t lastToken{0};
    int cancelled{0};
    PositionHandler position;
    std::weak_ptr<void> watching;
};

class RecordingMapDelegate final : public ui::MapViewDelegate {
public:
    // Returns null for the user dot, leaving its view to the map, and dequeues with the same
    // identifier it creates with, so views the map set aside are reused; made lists a reused view
    // once each time it is handed out.
    std::shared_ptr<MapAnnotationView>
    viewForAnnotation(MapView& map, const std::shared_ptr<MapAnnotation>& annotation) override {
        if (ui::isUserLocation(*annotation))
            return nullptr;
        ++asked;
        auto view = map.dequeueReusableAnnotationView("annotation1");
        if (!view)
            view = std::make_shared<MapAnnotationView>(annotation, "annotation1");
        made.push_back(view);
        return view;
    }
    void didSelectAnnotationView(MapView&, const std::shared_ptr<MapAnnotationView>& view) override {
        selected.push_back(view->annotation());
    }
    void didDeselectAnnotationView(MapView&, const std::shared_ptr<MapAnnotationView>&) override {
        ++deselected;
    }
    void didFinishLoadingMap(MapView&) override { ++finished; }

    int asked{0};
    std::vector<std::shared_ptr<MapAnnotationView>> made;
    std::vector<std::shared_ptr<MapAnnotation>> selected;
    int deselected{0};
    int finished{0};
};

class MapViewTest : public testing_support::UiTest {
protected:
    // The environment is installed before the map exists and the region is set last, so the tile
    // requests the region triggers reach this environment and are pending when a test starts.
    void SetUp() override {
        UiTest::SetUp();
        MapView::setEnvironment(environment);
        window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 480});
        map = std::make_shared<MapView>(ui::Rect{0, 40, 320, 400});
        map->setDelegate(delegate);
        window->addSubview(map);
        window->makeKeyAndVisible();
        driver.emplace(window);
        map->setRegion(ui::coordinateRegionMakeWithDistance(chongqing, 2000, 2000), false);
    }
    void TearDown() override {
        // Releases driver, map and window before clearing the environment, the reverse of set-up.
        driver.reset();
        map.reset();
        window.reset();
        MapView::setEnvironment(nullptr);
        UiTest::TearDown();
    }

    // A point of the map in window coordinates.
    ui::Point onScreen(Coordinate coordinate) const {
        // convertCoordinate gives view coordinates; converting to nullptr gives window ones, 40
        // points lower because of the map's frame.
        return map->convertPointTo(map->convertCoordinate(coordinate), nullptr);
    }

    std::shared_ptr<FakeEnvironment> environment = std::make_shared<FakeEnvironment>();
    std::shared_ptr<RecordingMapDelegate> delegate = std::make_shared<RecordingMapDelegate>();
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<MapView> map;
    std::optional<testing_support::UiDriver> driver;
};

TEST(MapGeometryTest, TilesHaveTheNumbersOfTheCommonWebMapConvention) {
    struct Case {
        Coordinate at;
        int zoom;
        long long x;
        long long y;
    };
    // Tile x is the longitude's share of 360 degrees times 2^zoom, rounded down: for -0.1278 at
    // zoom 10, 179.8722 / 360 * 1024 is about 511.6, so 511. Longitude 180 at zoom 3 would give 8,
    // and the expected 7 keeps it on the last tile.
    for (auto const& [at, zoom, x, y] :
         {Case{{0, 0}, 0, 0, 0}, Case{{45, 90}, 1, 1, 0}, Case{{51.5074, -0.1278}, 10, 511, 340},
          Case{{40.7128, -74.006}, 13, 2411, 3080}, Case{{-33.8688, 151.2093}, 12, 3768, 2457},
          Case{chongqing, 15, 26082, 13565}, Case{{-89, 180}, 3, 7, 7}}) {
        SCOPED_TRACE(std::to_string(at.latitude) + "," + std::to_string(at.longitude));
        EXPECT_EQ(ui::tileForCoordinate(at, zoom), (MapTileKey{zoom, x, y}));
    }
    auto back = ui::coordinateForMapPoint(ui::mapPointForCoordinate(chongqing));
    EXPECT_NEAR(back.latitude, chongqing.latitude, 1e-9);
    EXPECT_NEAR(back.longitude, chongqing.longitude, 1e-9);
    // Every {z} is replaced, including the repeated one in the query.
    EXPECT_EQ(ui::tileAddress("http://tiles.test/{z}/{x}/{y}.png?z={z}", {15, 26082, 13565}),
              "http://tiles.test/15/26082/13565.png?z=15");
    // 2000 metres north-south is 0.017966 degrees; the east-west span doubles for 4000 metres and
    // is divided by the latitude's cosine, as meridians draw together away from the equator.
    auto region = ui::coordinateRegionMakeWithDistance(chongqing, 2000, 4000);
    EXPECT_NEAR(region.span.latitudeDelta, 0.017966, 1e-6);
    EXPECT_NEAR(region.span.longitudeDelta, 2 * 0.017966 / std::cos(chongqing.latitude * M_PI / 180), 1e-6);
}

TEST_F(MapViewTest, RegionThatFitsWidensToTheViewAndSetRegionShowsIt) {
    auto asked = ui::coordinateRegionMakeWithDistance(chongqing, 2000, 2000);
    auto fitted = map->regionThatFits(asked);
    EXPECT_NEAR(fitted.center.latitude, chongqing.latitude, 1e-9);
    EXPECT_NEAR(fitted.center.longitude, chongqing.longitude, 1e-9);
    // The view is narrower than tall: the east-west span binds and the north-south one grows.
    EXPECT_NEAR(fitted.span.longitudeDelta, asked.span.longitudeDelta, 1e-9);
    // The view is 400 / 320 = 1.25 times taller than wide, so the fitted north-south span must
    // grow by about that factor.
    EXPECT_GT(fitted.span.latitudeDelta, asked.span.latitudeDelta * 1.2);
    auto shown = map->region();
    EXPECT_NEAR(shown.span.latitudeDelta, fitted.span.latitudeDelta, 1e-9);
    EXPECT_NEAR(shown.span.longitudeDelta, fitted.span.longitudeDelta, 1e-9);
    // The centre lands mid-view: half of 320 by 400 is 160, 200.
    EXPECT_NEAR(map->convertCoordinate(chongqing).x, 160, 1e-6);
    EXPECT_NEAR(map->convertCoordinate(chongqing).y, 200, 1e-6);

    // A 1 metre region would need a zoom beyond maximumZoom, so fitting stops at that zoom's span.
    auto tiny = map->regionThatFits(ui::coordinateRegionMakeWithDistance(chongqing, 1, 1));
    EXPECT_GT(tiny.span.longitudeDelta, 0.0005) << "no nearer than the highest zoom";
    auto world = map->regionThatFits({{0, 0}, {170, 360}});
    // At minimumZoom the world is 256 * 2^minimumZoom points wide, so a 320 point view shows at
    // most 360 * 320 over that many degrees of longitude.
    EXPECT_LE(world.span.longitudeDelta, 360 * 320 / (256 * std::exp2(MapView::minimumZoom)) + 1e-9);
}

TEST_F(MapViewTest, PinsHaveViewsOnlyInViewAndReuseThemWhenTheyLeave) {
    std::vector<std::shared_ptr<MapAnnotation>> near;
    // Three pins 0.002 degrees apart going north from the centre, well inside the 2000 metre
    // region; the fourth lies far off screen.
    for (int i = 0; i < 3; ++i)
        near.push_back(
            std::make_shared<Pin>(Coordinate{chongqing.latitude + 0.002 * i, chongqing.longitude}, 1000 + i));
    auto far = std::make_shared<Pin>(Coordinate{28.2282, 112.9388}, 1003);
    map->addAnnotations(near);
    map->addAnnotation(far);
    EXPECT_EQ(delegate->asked, 3);
    EXPECT_FALSE(map->viewForAnnotation(far));
    auto firstView = map->viewForAnnotation(near[0]);
    ASSERT_TRUE(firstView);
    EXPECT_EQ(firstView->annotation(), near[0]);
    EXPECT_EQ(firstView->superview(), map);
    // The first pin is on the centre's meridian, so its view is centred at x 160.
    EXPECT_NEAR(firstView->center().x, 160, 1e-6);

    // Recentring on the far pin takes the near views off the map; one is dequeued for the far pin,
    // so the same view object appears twice in made and now carries the far pin.
    map->setCenterCoordinate(far->at, false);
    EXPECT_FALSE(map->viewForAnnotation(near[0]));
    EXPECT_FALSE(firstView->superview());
    auto farView = map->viewForAnnotation(far);
    ASSERT_TRUE(farView);
    EXPECT_EQ(delegate->asked, 4);
    EXPECT_EQ(std::count(delegate->made.begin(), delegate->made.end(), farView), 2)
        << "the far pin takes a view kept from the near ones";
    EXPECT_EQ(farView->annotation(), far);

    // Removing an annotation takes its view off the map and leaves the other three.
    map->removeAnnotation(far);
    EXPECT_FALSE(farView->superview());
    EXPECT_EQ(map->annotations().size(), 3u);
}

TEST_F(MapViewTest, TapsSelectPinsAndTheUserDotIsKnownByItsType) {
    auto first =
        std::make_shared<Pin>(Coordinate{chongqing.latitude + 0.004, chongqing.longitude - 0.004}, 1000);
    auto second =
        std::make_shared<Pin>(Coordinate{chongqing.latitude - 0.004, chongqing.longitude + 0.004}, 1001);
    map->addAnnotations({first, second});
    // Showing the user location starts a watch; until a position arrives the dot sits at 0, 0.
    map->setShowsUserLocation(true);
    ASSERT_TRUE(environment->position);
    EXPECT_EQ(map->userLocation()->coordinate(), (Coordinate{0, 0}));
    // A position pushed through the kept handler gives the dot a view even though the delegate
    // returns null for it.
    environment->position(chongqing);
    ASSERT_TRUE(map->viewForAnnotation(map->userLocation()));

    // Deselections count up as selection moves: tapping first deselects second (1), the dot
    // deselects first (2), the empty tap deselects the dot (3).
    ASSERT_TRUE(driver->tap(map->viewForAnnotation(second)));
    ASSERT_TRUE(driver->tap(map->viewForAnnotation(first)));
    ASSERT_EQ(delegate->selected.size(), 2u);
    EXPECT_EQ(delegate->selected[0], second);
    EXPECT_EQ(delegate->selected[1], first);
    EXPECT_EQ(delegate->deselected, 1);
    EXPECT_TRUE(map->viewForAnnotation(first)->isSelected());
    EXPECT_FALSE(map->viewForAnnotation(second)->isSelected());

    ASSERT_TRUE(driver->tap(map->viewForAnnotation(map->userLocation())));
    ASSERT_EQ(delegate->selected.size(), 3u);
    EXPECT_TRUE(ui::isUserLocation(*delegate->selected[2]));
    EXPECT_FALSE(ui::isUserLocation(*first));

    // A point north-east of both pins and of the dot, tapped by a drag that does not move.
    auto empty = onScreen({chongqing.latitude + 0.006, chongqing.longitude + 0.006});
    driver->drag(empty, empty, 0.05, 1);
    EXPECT_EQ(delegate->deselected, 3);
    EXPECT_FALSE(map->selectedAnnotation());

    // Hiding the dot drops the map's watch handle, so watching expires, and removes the dot from
    // the annotations.
    map->setShowsUserLocation(false);
    EXPECT_TRUE(environment->watching.expired());
    EXPECT_EQ(map->annotations().size(), 2u);
}

TEST_F(MapViewTest, TilesLoadForTheViewAndOnlyThoseNearItAreKept) {
    // One request per visible tile, and the tile under the centre is among them.
    auto visible = map->visibleTiles();
    ASSERT_FALSE(visible.empty());
    EXPECT_EQ(environment->pending.size(), visible.size());
    auto middle = ui::tileForCoordinate(chongqing, visible.front().zoom);
    EXPECT_NE(std::ranges::find(visible, middle), visible.end());

    environment->deliverAll();
    for (auto& tile : visible)
        EXPECT_TRUE(map->isLoaded(tile));
    // The delegate hears once that loading finished, after every visible tile has arrived.
    EXPECT_EQ(delegate->finished, 1);

    // A pan within the kept margin and back loads nothing again; a move far away lets the tiles go.
    map->setCenterCoordinate(map->convertPoint({map->bounds().midX() + MapView::keptTileMargin - 10,
                                                map->bounds().midY() - MapView::keptTileMargin + 10}),
                             false);
    // Shifting the centre by keptTileMargin less 10 points each way uncovers new edge tiles while
    // the first ones stay inside the kept margin.
    EXPECT_FALSE(environment->pending.empty());
    environment->deliverAll();
    map->setCenterCoordinate(chongqing, false);
    EXPECT_TRUE(environment->pending.empty()) << "the first tiles are still kept";

    // A distant centre lets the first tiles go; returning cancels the distant loads still pending
    // and requests the first set again, as many as at the start.
    map->setCenterCoordinate({24.4798, 118.0894}, false);
    EXPECT_FALSE(environment->pending.empty());
    map->setCenterCoordinate(chongqing, false);
    EXPECT_GT(environment->cancelled, 0);
    EXPECT_EQ(environment->pending.size(), visible.size()) << "the first tiles were let go";

    map->setCenterCoordinate({24.4798, 118.0894}, false);
    // Loads still pending when the map is destroyed are completed afterwards, each with a null
    // image.
    auto loads = std::move(environment->pending);
    map->removeFromSuperview();
    map.reset();
    for (auto& [token, load] : loads)
        load.second(nullptr);
}

TEST_F(MapViewTest, AFingerPansTheMapAndZoomKeepsThePlaceUnderThePointer) {
    auto start = map->centerCoordinate();
    // The content follows the finger 100 points left and up: the old centre, at view 160, 200,
    // ends at 60, 100, so the new centre lies east and south of it.
    driver->drag({160, 300}, {60, 200});
    auto moved = map->centerCoordinate();
    EXPECT_GT(moved.longitude, start.longitude);
    EXPECT_LT(moved.latitude, start.latitude);
    EXPECT_NEAR(map->convertCoordinate(start).x, 60, 1e-6);
    EXPECT_NEAR(map->convertCoordinate(start).y, 100, 1e-6);

    double zoom = map->zoomLevel();
    ui::Point anchor{80, 100};
    auto under = map->convertPoint(anchor);
    // A factor of 2 adds one zoom level, and the coordinate under the anchor stays there.
    map->zoomBy(2, anchor);
    EXPECT_NEAR(map->zoomLevel(), zoom + 1, 1e-9);
    EXPECT_NEAR(map->convertCoordinate(under).x, anchor.x, 1e-6);
    EXPECT_NEAR(map->convertCoordinate(under).y, anchor.y, 1e-6);
    // A huge factor stops at maximumZoom.
    map->zoomBy(1e9, anchor);
    EXPECT_EQ(map->zoomLevel(), MapView::maximumZoom);
}

// The map in a frame after pans and a zoom, each followed by a frame before the new tiles arrive and one
// after (the last pan brings none): every pixel is one tile's colour (no seam where a tile's edge blends with
// its neighbour or the land), and every tile in view shows at its middle and its corners.
TEST_F(MapViewTest, TilesKeptBetweenFramesMeetWithoutSeamsWhereTheyBelong) {
    ui::Renderer renderer;
    // The starting tiles arrive before the first frame, so every move begins from a fully loaded
    // map.
    environment->deliverAll();
    renderer.render(*window);
    std::vector<std::pair<const char*, std::function<void()>>> moves{
        {"a pan",
         [&] {
             driver->drag({200, 300}, {163.25, 321.75});
         }},
        {"a zoom",
         [&] {
             map->zoomBy(1.37, {101.5, 77.25});
         }},
        {"a pan at the new zoom",
         [&] {
             driver->drag({100, 300}, {171.75, 250.25});
         }},
        {"a short pan over tiles already here",
         [&] {
             driver->drag({150, 250}, {141.25, 256.75});
         }},
    };
    // Two units per channel allows rounding but not a blend of levels, which lie 100 apart.
    auto near = [](int value, int wanted) { return std::abs(value - wanted) <= 2; };
    for (auto& [name, move] : moves) {
        move();
        // This frame shows tiles kept across the move; only the frame after delivery is checked.
        renderer.render(*window);
        environment->deliverAll();
        auto frame = renderer.render(*window);
        auto colourAt = [&](int x, int y) {
            // Pixels are read at twice the point coordinates; bits 16 to 23, 8 to 15 and 0 to 7
            // are compared with colourOf's red, green and blue, which at full alpha equal their
            // premultiplied values.
            auto word = frame.premultipliedPixel(static_cast<size_t>(y * frame.width() + x));
            return std::array<int, 3>{static_cast<int>(word >> 16 & 0xff), static_cast<int>(word >> 8 & 0xff),
                                      static_cast<int>(word & 0xff)};
        };
        int blended = 0;
        // Rows 80 to 879 are the map's 40 to 440 point band at double scale; a pixel counts as
        // blended unless red and green are each one of the three levels and blue is 90.
        for (int y = 80; y < 880; ++y) {
            for (int x = 0; x < frame.width(); ++x) {
                auto colour = colourAt(x, y);
                auto isLevel = [&](int value) {
                    return near(value, 30) || near(value, 130) || near(value, 230);
                };
                blended += isLevel(colour[0]) && isLevel(colour[1]) && near(colour[2], 90) ? 0 : 1;
            }
        }
        EXPECT_EQ(blended, 0) << name;
        // A tile's middle, and its corners a pixel and a half inside.
        struct Spot {
            double across, down, inwardX, inwardY;
        };
        // Each corner's inward offset points toward the tile's own middle, so the sample falls in
        // the tile whose corner it is.
        constexpr std::array<Spot, 5> spots{{{0.5, 0.5, 0, 0},
                                             {0, 0, 0.75, 0.75},
                                             {1, 0, -0.75, 0.75},
                                             {0, 1, 0.75, -0.75},
                                             {1, 1, -0.75, -0.75}}};
        for (auto& tile : map->visibleTiles()) {
            double count = std::exp2(tile.zoom);
            for (auto& spot : spots) {
                // Tile x, y at zoom z covers map points x / 2^z to (x + 1) / 2^z, so across and
                // down pick its middle or a corner.
                auto at = ui::coordinateForMapPoint({(static_cast<double>(tile.x) + spot.across) / count,
                                                     (static_cast<double>(tile.y) + spot.down) / count});
                auto point = onScreen(at) + ui::Point{spot.inwardX, spot.inwardY};
                // Spots of edge tiles that fall outside the map frame are skipped.
                if (!map->frame().contains(point))
                    continue;
                auto colour = colourAt(static_cast<int>(point.x * 2), static_cast<int>(point.y * 2));
                auto wanted = FakeEnvironment::colourOf(tile);
                EXPECT_TRUE(near(colour[0], wanted[0]) && near(colour[1], wanted[1]))
                    << name << ": tile " << tile.x << "," << tile.y << " at " << spot.across << ","
                    << spot.down;
            }
        }
    }
}

TEST_F(MapViewTest, AnAnimatedMoveEndsWhereItWasSentOnTheClock) {
    Coordinate target{chongqing.latitude + 0.01, chongqing.longitude + 0.01};
    // The centre stays put until the clock advances; halfway it lies between, and after a further
    // full duration it has landed.
    map->setCenterCoordinate(target, true);
    EXPECT_NEAR(map->centerCoordinate().latitude, chongqing.latitude, 1e-9);
    driver->advance(MapView::animationDuration / 2);
    EXPECT_GT(map->centerCoordinate().latitude, chongqing.latitude);
    EXPECT_LT(map->centerCoordinate().latitude, target.latitude);
    driver->advance(MapView::animationDuration);
    EXPECT_NEAR(map->centerCoordinate().latitude, target.latitude, 1e-9);
    EXPECT_NEAR(map->centerCoordinate().longitude, target.longitude, 1e-9);
}

TEST_F(MapViewTest, CoordinatesOffTheEarthMoveNothingAndPlaceNoPin) {
    double infinity = std::numeric_limits<double>::infinity();
    double notANumber = std::numeric_limits<double>::quiet_NaN();
    auto tiles = map->visibleTiles();
    double zoom = map->zoomLevel();
    // Infinite, not-a-number, overflowing and out-of-range values; every call below must be
    // ignored, leaving centre, zoom and visible tiles as the fixture set them.
    for (auto at : {Coordinate{29.5, infinity}, Coordinate{notANumber, 106.5}, Coordinate{29.5, 1e308},
                    Coordinate{90.5, 106.5}, Coordinate{29.5, -180.5}}) {
        SCOPED_TRACE(std::to_string(at.latitude) + "," + std::to_string(at.longitude));
        map->setCenterCoordinate(at, false);
        map->setCenterCoordinate(at, true);
        driver->advance(MapView::animationDuration * 2);
        map->setRegion(ui::coordinateRegionMakeWithDistance(at, 2000, 2000), false);
        // A valid centre with a NaN and infinite span is ignored too.
        map->setRegion({chongqing, {notANumber, infinity}}, false);
        auto fitted = map->regionThatFits({at, {0.01, 0.01}});
        EXPECT_TRUE(std::isfinite(fitted.center.latitude) && std::isfinite(fitted.span.longitudeDelta));
        map->zoomBy(notANumber, {10, 10});
        EXPECT_NEAR(map->centerCoordinate().latitude, chongqing.latitude, 1e-9);
        EXPECT_NEAR(map->centerCoordinate().longitude, chongqing.longitude, 1e-9);
        EXPECT_EQ(map->zoomLevel(), zoom);
        EXPECT_EQ(map->visibleTiles(), tiles);

        // A pin at such a coordinate can be added, selected and removed, but never gets a view.
        auto pin = std::make_shared<Pin>(at, 1000);
        map->addAnnotation(pin);
        map->selectAnnotation(pin, false);
        EXPECT_FALSE(map->viewForAnnotation(pin));
        map->removeAnnotation(pin);
    }
}

} // namespace
