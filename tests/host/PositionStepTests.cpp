/*
 * Checks the script's position step, which takes a latitude and longitude or the word denied. It
 * also checks that running the step moves the shared PositionService, so an updating
 * LocationManager reports each position or a failure, and that the last position is kept in
 * Settings.
 */
#include "platform/core/Settings.h"
#include "platform/services/location/LocationManager.h"
#include "platform/services/location/PositionService.h"
#include "tests/host/HostFixture.h"

namespace {

using testing_support::HostTest;

class Recorder : public services::LocationManagerDelegate {
public:
    void locationManagerDidUpdate(services::LocationManager&, const services::Location& location,
                                  const std::optional<services::Location>&) override {
        // formatDegrees gives six decimals here, as the expected "29.563000" shows.
        seen.push_back(services::formatDegrees(location.coordinate.latitude) + "," +
                       services::formatDegrees(location.coordinate.longitude));
    }
    void locationManagerDidFail(services::LocationManager&, services::LocationError error) override {
        seen.push_back("error " + std::to_string(static_cast<int>(error)));
    }
    std::vector<std::string> seen;
};

TEST(PositionStepTest, ReadsAPositionOrDeniedAndRefusesTheRest) {
    auto script = host::Script::parse("position 29.563 106.5516\nposition denied\n");
    ASSERT_EQ(script.steps().size(), 2u);
    EXPECT_EQ(script.steps()[0].kind, host::ScriptStep::Kind::Position);
    EXPECT_EQ(script.steps()[0].text, "29.563,106.5516");
    EXPECT_EQ(script.steps()[1].text, "denied");

    for (auto* bad : {"position", "position north", "position \"denied\"", "position 91 10",
                      "position 10 181", "position 1 2 3", "position 1 x"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(host::Script::parse(bad), host::ScriptError);
    }
}

TEST_F(HostTest, PositionStepsMoveTheDeviceForUpdatingManagers) {
    services::PositionService::shared().reset();
    // With no system source, the manager's first report is a failure, error 1, before any step
    // sets a position.
    services::PositionService::shared().setSystemSource(nullptr);
    auto recorder = std::make_shared<Recorder>();
    auto manager = services::LocationManager::create();
    manager->setDelegate(recorder);
    manager->startUpdatingLocation();

    host->run(host::Script::parse("position 29.563 106.5516\nposition denied\nposition 28.2282 112.9388"),
              folder);
    EXPECT_EQ(recorder->seen, (std::vector<std::string>{"error 1", "29.563000,106.551600", "error 1",
                                                        "28.228200,112.938800"}));
    // The last position is stored in the step's own form, without padded decimals.
    EXPECT_EQ(core::Settings::text(services::PositionService::settingKey), "28.2282,112.9388");

    manager.reset();
    services::PositionService::shared().reset();
    core::Settings::reset();
}

} // namespace
