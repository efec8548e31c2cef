#pragma once

#include "platform/services/LocationManager.h"
#include "shell/BRVBaseViewController.h"

#include <memory>
#include <string>

// A screen that takes one position fix of its own: its manager is made when the view loads, started each
// time the screen appears while it has one and both the network and location services are there (else an
// alert says which is missing), and released when the screen goes out of view, so a screen that comes back
// keeps what it shows. The first fix stops the updates and becomes the common "latitude" and "longitude".
class LocatingScreen : public BRVBaseViewController, public services::LocationManagerDelegate {
protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The fix is in m_str_lat and m_str_lng.
    virtual void didLocate(const services::Location& location) = 0;
    // No fix is coming: the device cannot be located now, or locating it failed (the user has been told).
    virtual void didFailToLocate() {}

    std::shared_ptr<services::LocationManager> m_locationManager;
    std::string m_str_lat;
    std::string m_str_lng;

private:
    void locationManagerDidUpdate(services::LocationManager& manager, const services::Location& newLocation,
                                  const std::optional<services::Location>& oldLocation) override;
    void locationManagerDidFail(services::LocationManager& manager, services::LocationError error) override;
};
