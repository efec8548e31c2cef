#pragma once

#include "platform/services/location/Location.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace services {

class LocationManager;

// The position service of the operating system, behind an interface that tests replace.
class SystemPositionSource {
public:
    struct Listener {
        std::function<void(const Location&)> update;
        std::function<void(LocationError)> failure;
    };

    virtual ~SystemPositionSource() = default;
    // Whether the service runs on this machine.
    virtual bool isAvailable() = 0;
    // Starts delivering to the listener, whose calls run on the main loop until stop().
    virtual void start(double desiredAccuracy, Listener listener) = 0;
    virtual void stop() = 0;
};

// Where the device's position comes from, for every location manager of the process:
// - the "position" setting when it is not empty: "LAT,LNG" is a simulated position, "denied" an app that
//   the user refused access to the position (anything else: no position can be found);
// - else the system's service (GeoClue2 on the system bus) when it runs;
// - else none: location services are off.
// Whoever changes the setting while the app runs posts settingDidChangeNotification; the managers that
// update then get the new position or failure. Main thread only.
class PositionService {
public:
    static constexpr const char* settingKey = "position";
    static constexpr const char* deniedValue = "denied";
    static constexpr const char* settingDidChangeNotification = "PositionSettingDidChange";

    static PositionService& shared();
    // Sets the "position" setting and tells the updating managers (scripts, tests).
    static void setSimulatedPosition(std::string value);

    bool servicesEnabled();

    // The system's source; null for none. The default is GeoClue2 on the system bus.
    void setSystemSource(std::shared_ptr<SystemPositionSource> source);
    // Stops the system source, forgets the managers and restores the default source (tests).
    void reset();

private:
    friend class LocationManager;
    enum class Mode { Simulated, Denied, Unknown, System, Off };

    PositionService();
    void observeSetting();
    Mode mode();
    SystemPositionSource* systemSource();
    std::optional<Location> simulatedLocation() const;

    void startUpdating(const std::shared_ptr<LocationManager>& manager);
    void stopUpdating(const LocationManager* manager);
    void settingChanged();
    void serve(const std::weak_ptr<LocationManager>& manager, Mode mode);
    void startSystem();
    void stopSystem();
    void systemUpdate(const Location& location);
    void systemFailure(LocationError error);
    std::vector<std::shared_ptr<LocationManager>> updatingManagers();

    std::vector<std::weak_ptr<LocationManager>> m_updating;
    std::shared_ptr<SystemPositionSource> m_system;
    bool m_systemChosen{false};
    bool m_systemRunning{false};
    std::shared_ptr<bool> m_systemRun;
    std::optional<Location> m_lastSystemLocation;
};

} // namespace services
