/*
 * Tests location managers fed by the shared position service. That service takes a simulated
 * position from a setting or, when none is set, from a system position source. Fixes from a
 * setting reach delegates one loop turn later, together with the previous fix. A system source is
 * started once for all updating managers, delivers at once, gives its last fix to managers that
 * join, and is stopped when the last updating manager goes. Stopped or released managers get no
 * further calls, and degrees are written and read with a point in every numeric locale.
 */
#include "platform/core/Settings.h"
#include "platform/services/location/LocationManager.h"
#include "platform/services/location/PositionService.h"
#include "tests/support/LoopFixture.h"

#include <clocale>
#include <gtest/gtest.h>

namespace {

using services::Coordinate;
using services::Location;
using services::LocationError;
using services::LocationManager;
using services::PositionService;

// One delegate call: either a new fix with the previous one, or an error alone.
struct Call {
    std::optional<Location> location;
    std::optional<Location> old;
    std::optional<LocationError> error;
};

class RecordingDelegate : public services::LocationManagerDelegate {
public:
    void locationManagerDidUpdate(LocationManager&, const Location& newLocation,
                                  const std::optional<Location>& oldLocation) override {
        calls.push_back({newLocation, oldLocation, std::nullopt});
        if (onCall)
            onCall();
    }
    void locationManagerDidFail(LocationManager&, LocationError error) override {
        calls.push_back({std::nullopt, std::nullopt, error});
        if (onCall)
            onCall();
    }

    std::vector<Call> calls;
    // Runs after each recorded call, so a test can act from inside the callback.
    std::function<void()> onCall;
};

// A system service whose fixes the test hands out.
class FakeSystemSource : public services::SystemPositionSource {
public:
    bool isAvailable() override { return available; }
    void start(double desiredAccuracy, Listener listener) override {
        ++starts;
        accuracy = desiredAccuracy;
        m_listener = std::move(listener);
    }
    void stop() override { ++stops; }

    // send and refuse call the stored listener directly, so delegates fed by the system source are
    // called without a loop turn.
    void send(Coordinate coordinate) const { m_listener.update(Location{coordinate, 65, 0}); }
    void refuse() const { m_listener.failure(LocationError::Denied); }

    bool available{true};
    int starts{0};
    int stops{0};
    double accuracy{-1};

private:
    Listener m_listener;
};

class LocationManagerTest : public testing_support::LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        // The shared service outlives each test. Clearing it and its system source first leaves
        // the test's own setting as the only source of positions.
        PositionService::shared().reset();
        PositionService::shared().setSystemSource(nullptr);
    }
    void TearDown() override {
        PositionService::shared().reset();
        // Settings are cleared as well, because a position stored under settingKey would carry
        // into the next test.
        core::Settings::reset();
        LoopTest::TearDown();
    }

    std::shared_ptr<LocationManager> updatingManager(const std::shared_ptr<RecordingDelegate>& delegate) {
        auto manager = LocationManager::create();
        manager->setDelegate(delegate);
        manager->setDesiredAccuracy(LocationManager::accuracyHundredMeters);
        manager->startUpdatingLocation();
        return manager;
    }
};

TEST_F(LocationManagerTest, ThePositionSettingDecidesWhatAStartedManagerGets) {
    struct Case {
        const char* setting;
        bool enabled;
        std::optional<LocationError> error;
    };
    // No setting disables services and reports Denied. Two numbers separated by a comma, with or
    // without spaces, give the fix. "denied" keeps services enabled but reports Denied. A
    // semicolon separator or a latitude of 91 gives LocationUnknown.
    for (auto const& [setting, enabled, error] :
         {Case{"", false, LocationError::Denied}, Case{"29.5630,106.5516", true, std::nullopt},
          Case{" 29.5630 , 106.5516 ", true, std::nullopt}, Case{"denied", true, LocationError::Denied},
          Case{"29.5630;106.5516", true, LocationError::LocationUnknown},
          Case{"91,10", true, LocationError::LocationUnknown}}) {
        SCOPED_TRACE(setting);
        core::Settings::set(PositionService::settingKey, core::Value(setting));
        EXPECT_EQ(LocationManager::locationServicesEnabled(), enabled);
        auto delegate = std::make_shared<RecordingDelegate>();
        auto manager = updatingManager(delegate);
        EXPECT_TRUE(delegate->calls.empty()) << "fixes arrive in a later turn";
        loop().runUntilIdle();
        ASSERT_EQ(delegate->calls.size(), 1u);
        EXPECT_EQ(delegate->calls[0].error, error);
        if (!error) {
            EXPECT_EQ(delegate->calls[0].location->coordinate, (Coordinate{29.563, 106.5516}));
            EXPECT_FALSE(delegate->calls[0].old);
            EXPECT_EQ(manager->location(), delegate->calls[0].location);
        }
    }
}

TEST_F(LocationManagerTest, AMovedPositionReachesUpdatingManagersWithTheirPreviousFix) {
    PositionService::setSimulatedPosition("29.563,106.5516");
    auto delegate = std::make_shared<RecordingDelegate>();
    auto manager = updatingManager(delegate);
    loop().runUntilIdle();

    PositionService::setSimulatedPosition("28.2282,112.9388");
    loop().runUntilIdle();
    ASSERT_EQ(delegate->calls.size(), 2u);
    EXPECT_EQ(delegate->calls[1].location->coordinate, (Coordinate{28.2282, 112.9388}));
    // The second update carries the first fix as its old location.
    EXPECT_EQ(delegate->calls[1].old->coordinate, (Coordinate{29.563, 106.5516}));

    PositionService::setSimulatedPosition("denied");
    loop().runUntilIdle();
    ASSERT_EQ(delegate->calls.size(), 3u);
    EXPECT_EQ(delegate->calls[2].error, LocationError::Denied);
}

TEST_F(LocationManagerTest, StoppedOrReleasedManagersAreNeverCalledAgain) {
    PositionService::setSimulatedPosition("29.563,106.5516");
    auto stoppedDelegate = std::make_shared<RecordingDelegate>();
    auto stopped = updatingManager(stoppedDelegate);
    // The manager is stopped before the loop's first turn, so not even the first fix reaches it.
    stopped->stopUpdatingLocation();

    auto releasedDelegate = std::make_shared<RecordingDelegate>();
    // The manager is released at once, and its delegate stays alive to show that it is never
    // called.
    updatingManager(releasedDelegate).reset();
    loop().runUntilIdle();
    PositionService::setSimulatedPosition("30.5728,104.0668");
    loop().runUntilIdle();
    EXPECT_TRUE(stoppedDelegate->calls.empty());
    EXPECT_TRUE(releasedDelegate->calls.empty());
}

TEST_F(LocationManagerTest, ADelegateMayStopAndReleaseItsManagerInsideTheCallback) {
    PositionService::setSimulatedPosition("29.563,106.5516");
    auto delegate = std::make_shared<RecordingDelegate>();
    auto manager = updatingManager(delegate);
    // The callback stops and releases the manager while the manager is calling it; exactly one
    // call is expected, and the manager pointer ends up empty.
    delegate->onCall = [&] {
        manager->stopUpdatingLocation();
        manager.reset();
    };
    loop().runUntilIdle();
    EXPECT_EQ(delegate->calls.size(), 1u);
    EXPECT_FALSE(manager);
}

TEST_F(LocationManagerTest, TheSystemSourceServesWhenNoPositionIsSet) {
    auto system = std::make_shared<FakeSystemSource>();
    PositionService::shared().setSystemSource(system);
    EXPECT_TRUE(LocationManager::locationServicesEnabled());

    auto first = std::make_shared<RecordingDelegate>();
    auto firstManager = updatingManager(first);
    // Starting the first updating manager starts the system source once, with that manager's
    // desired accuracy.
    EXPECT_EQ(system->starts, 1);
    EXPECT_EQ(system->accuracy, LocationManager::accuracyHundredMeters);
    system->send({29.563, 106.5516});
    // The fix arrived without a loop turn.
    ASSERT_EQ(first->calls.size(), 1u);

    // A manager that joins gets the last fix at once, without a second start.
    auto second = std::make_shared<RecordingDelegate>();
    auto secondManager = updatingManager(second);
    loop().runUntilIdle();
    // The joining manager gets the last fix on the next turn, and the source's start count stays
    // at 1.
    EXPECT_EQ(system->starts, 1);
    ASSERT_EQ(second->calls.size(), 1u);
    EXPECT_EQ(second->calls[0].location->coordinate, (Coordinate{29.563, 106.5516}));

    system->refuse();
    // The refusal reaches both managers at once as Denied.
    EXPECT_EQ(first->calls.back().error, LocationError::Denied);
    EXPECT_EQ(second->calls.back().error, LocationError::Denied);

    firstManager->stopUpdatingLocation();
    // While one manager is still updating, the source keeps running; releasing that manager stops
    // it.
    EXPECT_EQ(system->stops, 0);
    secondManager.reset();
    EXPECT_EQ(system->stops, 1) << "the last manager gone stops the service";

    // A set position takes over from the service.
    auto third = std::make_shared<RecordingDelegate>();
    auto thirdManager = updatingManager(third);
    // Setting a simulated position stops the system source that the third manager had started, and
    // the third manager's next fix comes from the setting.
    PositionService::setSimulatedPosition("24.4798,118.0894");
    EXPECT_EQ(system->stops, 2);
    loop().runUntilIdle();
    EXPECT_EQ(third->calls.back().location->coordinate, (Coordinate{24.4798, 118.0894}));

    system->available = false;
    // With no position set and the source unavailable, location services report disabled.
    PositionService::setSimulatedPosition("");
    EXPECT_FALSE(LocationManager::locationServicesEnabled());
}

TEST(LocationFormat, DegreesHaveSixDecimalsAndAPointInEveryLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // A string returned by setlocale may be overwritten by later calls, so it is copied before the
    // loop changes the locale.
    std::string saved = previous ? previous : "C";
    for (const char* locale : {"C", "de_DE.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8"}) {
        // Locales that are not installed are skipped.
        if (!std::setlocale(LC_NUMERIC, locale))
            continue;
        SCOPED_TRACE(locale);
        // Some of these locales use a comma as their decimal separator, yet the output must always
        // use a point.
        EXPECT_EQ(services::formatDegrees(29.563), "29.563000");
        EXPECT_EQ(services::formatDegrees(-0.5), "-0.500000");
        // Values are rounded to six decimals: 106.5516449 becomes 106.551645.
        EXPECT_EQ(services::formatDegrees(106.5516449), "106.551645");
        EXPECT_EQ(services::parseCoordinate("29.5,106.25"), (Coordinate{29.5, 106.25}));
    }
    // Restores the saved locale so that later tests run as before.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

} // namespace
