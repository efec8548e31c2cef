/*
 * Holds one client's view of the device position. Starting registers the manager with the shared
 * PositionService, which later calls deliver or deliverFailure. Both drop the call once the
 * manager is stopped; deliver also records the fix. The result goes to a delegate held only
 * weakly.
 */
#include "platform/services/location/LocationManager.h"

#include "platform/services/location/PositionService.h"

namespace services {

std::shared_ptr<LocationManager> LocationManager::create() {
    return std::shared_ptr<LocationManager>(new LocationManager());
}

// A manager released while updating unregisters itself here.
LocationManager::~LocationManager() {
    if (m_updating)
        PositionService::shared().stopUpdating(this);
}

bool LocationManager::locationServicesEnabled() {
    return PositionService::shared().servicesEnabled();
}

void LocationManager::startUpdatingLocation() {
    m_updating = true;
    // shared_from_this needs a shared_ptr owner, which create guarantees. Starting twice leaves
    // one entry in the service but serves the manager again.
    PositionService::shared().startUpdating(shared_from_this());
}

void LocationManager::stopUpdatingLocation() {
    if (!m_updating)
        return;
    m_updating = false;
    PositionService::shared().stopUpdating(this);
}

void LocationManager::deliver(const Location& location) {
    if (!m_updating)
        return;
    // The previous fix, none for the first, goes to the delegate as oldLocation.
    auto old = m_location;
    m_location = location;
    // Keeps the manager alive while its delegate runs, even when the delegate lets go of it.
    auto self = shared_from_this();
    if (auto delegate = m_delegate.lock())
        delegate->locationManagerDidUpdate(*this, location, old);
}

void LocationManager::deliverFailure(LocationError error) {
    if (!m_updating)
        return;
    auto self = shared_from_this();
    if (auto delegate = m_delegate.lock())
        delegate->locationManagerDidFail(*this, error);
}

} // namespace services
