#pragma once

#include "platform/services/location/LocationManager.h"

#include <functional>
#include <memory>
#include <string>

// One position fix for the screen that holds it, as its only owner; the screen hands on its view's load,
// appearances and disappearances. The location manager is made when the view loads and released when the
// screen goes out of view (with location services on). An appearance starts the manager when both the
// network and location services are there; else an alert says which is missing and, for a screen that
// seeks while held, the screen is told that no fix is coming. The first fix stops the updates, becomes the
// common "latitude" and "longitude" and is handed to the screen; a failure is alerted and the screen told.
class PositionFix final : public services::LocationManagerDelegate,
                          public std::enable_shared_from_this<PositionFix> {
public:
    // WhileHeld: each appearance seeks a position while the manager made at the load is held, so that a
    // screen that comes back keeps what it shows. UntilFixed: each appearance seeks one, with a new manager
    // where the last was released, until a fix has been taken.
    enum class Seeking { WhileHeld, UntilFixed };
    using Located = std::function<void(const services::Location&)>;
    using Failed = std::function<void()>;

    PositionFix(Seeking seeking, Located located, Failed failed = {});

    void viewDidLoad();
    void viewWillAppear();
    void viewWillDisappear();

    // The fix as texts; empty before the first.
    const std::string& latitude() const { return m_latitude; }
    const std::string& longitude() const { return m_longitude; }

private:
    void makeManager();
    void failed();

    void locationManagerDidUpdate(services::LocationManager& manager, const services::Location& newLocation,
                                  const std::optional<services::Location>& oldLocation) override;
    void locationManagerDidFail(services::LocationManager& manager, services::LocationError error) override;

    Seeking m_seeking;
    Located m_located;
    Failed m_failed;
    std::shared_ptr<services::LocationManager> m_manager;
    std::string m_latitude;
    std::string m_longitude;
};
