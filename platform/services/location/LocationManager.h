#pragma once

#include "platform/services/location/Location.h"

#include <memory>
#include <optional>

namespace services {

class LocationManager;

// Told of new positions and failures, on the main loop, while the manager updates.
class LocationManagerDelegate {
public:
    virtual ~LocationManagerDelegate() = default;
    // oldLocation is the manager's previous fix, none for the first.
    virtual void locationManagerDidUpdate(LocationManager&, const Location& newLocation,
                                          const std::optional<Location>& oldLocation) = 0;
    virtual void locationManagerDidFail(LocationManager&, LocationError error) = 0;
};

// Delivers the device's position to its delegate between start and stop. Positions come from the
// PositionService. A manager that is stopped or released is never called again, nor is its delegate.
// Main thread only.
class LocationManager : public std::enable_shared_from_this<LocationManager> {
public:
    static constexpr double accuracyBest = 0;
    static constexpr double accuracyHundredMeters = 100;
    static constexpr double accuracyKilometer = 1000;

    static std::shared_ptr<LocationManager> create();
    ~LocationManager();
    LocationManager(const LocationManager&) = delete;
    LocationManager& operator=(const LocationManager&) = delete;

    // Whether the device offers positions at all (on Linux: a position is set, or the system's service runs).
    static bool locationServicesEnabled();

    std::shared_ptr<LocationManagerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<LocationManagerDelegate>& delegate) { m_delegate = delegate; }
    // In metres.
    double desiredAccuracy() const { return m_desiredAccuracy; }
    void setDesiredAccuracy(double metres) { m_desiredAccuracy = metres; }

    void startUpdatingLocation();
    void stopUpdatingLocation();
    bool isUpdating() const { return m_updating; }
    // The last fix delivered, if any.
    const std::optional<Location>& location() const { return m_location; }

private:
    friend class PositionService;
    LocationManager() = default;

    void deliver(const Location& location);
    void deliverFailure(LocationError error);

    std::weak_ptr<LocationManagerDelegate> m_delegate;
    double m_desiredAccuracy{accuracyBest};
    bool m_updating{false};
    std::optional<Location> m_location;
};

} // namespace services
