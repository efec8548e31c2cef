/*
 * Runs the locating cycle of LocatingScreen on top of BRVBaseViewController's view events, passing
 * each event to the base first. The checks, the release and the storing of a fix come from the
 * shared helpers in events.
 */
#include "events/LocatingScreen.h"

#include "events/PositionChecks.h"

void LocatingScreen::viewDidLoad() {
    BRVBaseViewController::viewDidLoad();
    m_locationManager = services::LocationManager::create();
    // The screen itself is the delegate, held as a shared pointer, so updates and failures come
    // back to the two handlers below.
    m_locationManager->setDelegate(selfAs<LocatingScreen>());
    m_locationManager->setDesiredAccuracy(services::LocationManager::accuracyHundredMeters);
}

void LocatingScreen::viewWillAppear(bool animated) {
    BRVBaseViewController::viewWillAppear(animated);
    // The check runs, and can alert, before the manager test. A screen whose manager was released
    // still shows what keeps it from locating, but it does not hear didFailToLocate.
    bool canLocate = events::canLocateNow();
    if (!m_locationManager)
        return;
    if (canLocate)
        m_locationManager->startUpdatingLocation();
    else
        didFailToLocate();
}

void LocatingScreen::viewWillDisappear(bool animated) {
    BRVBaseViewController::viewWillDisappear(animated);
    events::releaseLocationManager(m_locationManager);
}

void LocatingScreen::locationManagerDidUpdate(services::LocationManager& manager,
                                              const services::Location& newLocation,
                                              const std::optional<services::Location>&) {
    // Updates from any manager other than the one held now are ignored.
    if (&manager != m_locationManager.get())
        return;
    manager.stopUpdatingLocation();
    events::takeFix(newLocation, m_str_lat, m_str_lng);
    didLocate(newLocation);
}

void LocatingScreen::locationManagerDidFail(services::LocationManager& manager,
                                            services::LocationError error) {
    // Failures are not matched against the held manager: whichever manager failed is stopped, and
    // the subclass hears didFailToLocate.
    manager.stopUpdatingLocation();
    events::alertLocationFailure(error);
    didFailToLocate();
}
