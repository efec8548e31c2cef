/*
 * Does for the screen that owns it what LocatingScreen does by inheritance, reporting through the
 * Located and Failed callbacks instead of virtual methods. makeManager registers this object
 * through shared_from_this. The PositionFix must therefore already be owned by a std::shared_ptr
 * when viewDidLoad or an UntilFixed appearance runs.
 */
#include "events/PositionFix.h"

#include "events/PositionChecks.h"

PositionFix::PositionFix(Seeking seeking, Located located, Failed failed)
    : m_seeking(seeking), m_located(std::move(located)), m_failed(std::move(failed)) {}

void PositionFix::viewDidLoad() {
    makeManager();
}

void PositionFix::makeManager() {
    m_manager = services::LocationManager::create();
    m_manager->setDelegate(shared_from_this());
    m_manager->setDesiredAccuracy(services::LocationManager::accuracyHundredMeters);
}

void PositionFix::viewWillAppear() {
    bool canLocate = events::canLocateNow();
    // UntilFixed returns without calling Failed when locating is blocked, and stops seeking once
    // m_latitude has text. A manager released on disappearing is made again here.
    if (m_seeking == Seeking::UntilFixed) {
        if (!canLocate || !m_latitude.empty())
            return;
        if (!m_manager)
            makeManager();
    }
    if (!m_manager)
        return;
    if (canLocate)
        m_manager->startUpdatingLocation();
    else
        failed();
}

void PositionFix::viewWillDisappear() {
    events::releaseLocationManager(m_manager);
}

// Failed is optional, so an empty callback is skipped.
void PositionFix::failed() {
    if (m_failed)
        m_failed();
}

void PositionFix::locationManagerDidUpdate(services::LocationManager& manager,
                                           const services::Location& newLocation,
                                           const std::optional<services::Location>&) {
    // Only the current manager's updates count; its first fix stops it before the fix is stored
    // and handed on.
    if (&manager != m_manager.get())
        return;
    manager.stopUpdatingLocation();
    events::takeFix(newLocation, m_latitude, m_longitude);
    m_located(newLocation);
}

void PositionFix::locationManagerDidFail(services::LocationManager& manager, services::LocationError error) {
    manager.stopUpdatingLocation();
    events::alertLocationFailure(error);
    failed();
}
