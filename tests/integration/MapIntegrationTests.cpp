/*
 * Integration tests for the map view and the reverse geocoder, both pointed at the web host named
 * by the "webHost" setting. The fixture writes the tile URL template and the geocoding URL into
 * settings, gives the shared image loader a scratch cache folder, and then installs the map
 * services. The first test puts a map with one pin into a window, waits for the delegate's load
 * callback, and then samples the rendered picture. The second test runs two geocoders with one
 * shared recorder: a city lookup, then a position expected to fail.
 */
#include "platform/graphics/Image.h"
#include "platform/services/images/RemoteImageLoader.h"
#include "platform/services/location/ReverseGeocoder.h"
#include "platform/services/map/MapServices.h"
#include "tests/integration/IntegrationFixture.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/UiDriver.h"

#include <fstream>
#include <gtest/gtest.h>
#include <set>

namespace {

// Used both as the map region's centre and as the first geocoding position, whose locality must
// come back as the expected city name.
constexpr ui::Coordinate chongqing{29.563, 106.5516};

class MapIntegrationTest : public testing_support::IntegrationTest {
protected:
    void SetUp() override {
        IntegrationTest::SetUp();
        testing_support::UiDriver::prepareUi();
        std::string base = "http://" + core::Settings::text("webHost");
        // The {z}/{x}/{y} placeholders stay literal in the template.
        core::Settings::set(services::MapServices::tileSettingKey,
                            core::Value(base + "/tiles/{z}/{x}/{y}.png"));
        core::Settings::set(services::ReverseGeocoder::settingKey, core::Value(base + "/geocoding"));
        services::RemoteImageLoader::shared().setCacheFolder(m_cache);
        // Runs only after the tile URL, the geocoding URL and the cache folder are set.
        services::MapServices::install();
    }
    void TearDown() override {
        // Clears the map environment before the base teardown runs.
        ui::MapView::setEnvironment(nullptr);
        IntegrationTest::TearDown();
    }

    // Used as the image loader's cache folder for the tiles.
    testing_support::ScratchFolder m_cache{"map-tiles"};
};

struct Store final : ui::MapAnnotation {
    explicit Store(ui::Coordinate at) : at(at) {}
    ui::Coordinate coordinate() const override { return at; }
    ui::Coordinate at;
};

// Gives every annotation a view with reuse name "annotation1" and image "map_annotation", and sets
// `loaded` once the map reports it has finished loading.
struct LoadWatcher final : ui::MapViewDelegate {
    std::shared_ptr<ui::MapAnnotationView>
    viewForAnnotation(ui::MapView&, const std::shared_ptr<ui::MapAnnotation>& annotation) override {
        auto view = std::make_shared<ui::MapAnnotationView>(annotation, "annotation1");
        view->setImage(ui::Image::named("map_annotation"));
        return view;
    }
    void didFinishLoadingMap(ui::MapView&) override { loaded = true; }
    bool loaded{false};
};

// Holds the locality of a found placemark in `city`, or sets `failed` on an error.
struct PlaceRecorder final : services::ReverseGeocoderDelegate {
    void reverseGeocoderDidFindPlacemark(services::ReverseGeocoder&,
                                         const services::Placemark& placemark) override {
        city = placemark.locality;
    }
    void reverseGeocoderDidFail(services::ReverseGeocoder&, services::GeocoderError) override {
        failed = true;
    }
    std::optional<std::string> city;
    bool failed{false};
};

TEST_F(MapIntegrationTest, TheMapShowsTheStandInsTilesUnderItsPins) {
    auto window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 480});
    auto map = std::make_shared<ui::MapView>(ui::Rect{0, 0, 320, 480});
    auto watcher = std::make_shared<LoadWatcher>();
    map->setDelegate(watcher);
    window->addSubview(map);
    window->makeKeyAndVisible();
    map->setRegion(ui::coordinateRegionMakeWithDistance(chongqing, 2000, 2000), false);
    // Moves only the latitude, by 0.003, away from the region's centre.
    auto pin = std::make_shared<Store>(ui::Coordinate{chongqing.latitude + 0.003, chongqing.longitude});
    map->addAnnotation(pin);
    ASSERT_TRUE(waitUntil("the map's tiles", [&] { return watcher->loaded; }));
    EXPECT_EQ(map->viewForAnnotation(pin)->image().name, "map_annotation");
    // A load callback alone is not enough: every tile still visible must also report loaded.
    for (auto& tile : map->visibleTiles())
        EXPECT_TRUE(map->isLoaded(tile));

    auto picture = window->renderToImage();
    ASSERT_TRUE(picture);
    // Setting this variable to a path writes the rendered picture there as a PNG.
    if (const char* keep = std::getenv("KEEP_MAP_PNG"))
        std::ofstream(keep, std::ios::binary) << picture->encodePng();
    std::set<std::uint32_t> colours;
    // Samples every 7th pixel on both axes; for 320 by 480 that gives 46 columns times 69 rows,
    // 3174 samples.
    for (int y = 0; y < picture->height(); y += 7) {
        for (int x = 0; x < picture->width(); x += 7) {
            // Shifting right by 8 drops the lowest byte, so pixels that differ only in that byte
            // count as one colour.
            colours.insert(picture->pixelAt(x, y) >> 8);
        }
    }
    EXPECT_TRUE(colours.contains(0xFFFFFF)) << "streets";
    // More than three distinct values rules out a blank or almost uniform picture.
    EXPECT_GT(colours.size(), 3u);
}

TEST_F(MapIntegrationTest, ReverseGeocodingFindsTheCityOfAPositionAndNoneAtSea) {
    auto recorder = std::make_shared<PlaceRecorder>();
    auto city = services::ReverseGeocoder::create(chongqing);
    city->setDelegate(recorder);
    city->start();
    ASSERT_TRUE(waitUntil("the geocoder's city", [&] { return recorder->city.has_value(); }));
    EXPECT_EQ(*recorder->city, "重庆");

    // Reuses the recorder, so `city` still holds the first answer; for that reason the wait checks
    // `failed` and not `city`.
    auto sea = services::ReverseGeocoder::create({10, 150});
    sea->setDelegate(recorder);
    sea->start();
    EXPECT_TRUE(waitUntil("the geocoder's failure", [&] { return recorder->failed; }));
}

} // namespace
