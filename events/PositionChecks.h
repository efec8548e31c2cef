#pragma once

#include "platform/services/location/Location.h"
#include "platform/services/location/LocationManager.h"

#include <memory>
#include <string>

// What the screens that locate the device share: the alerts and the common position parameters.
namespace events {

// Alerts what keeps the device from being located now (no network, or location services off); true when
// nothing does.
bool canLocateNow();
// Logs the failure and alerts what it means for the user.
void alertLocationFailure(services::LocationError error);
// A screen going out of view seeks no position again: with location services on, its manager stops and
// is released.
void releaseLocationManager(std::shared_ptr<services::LocationManager>& manager);
// The fix as the two texts and the common "latitude" and "longitude" parameters, logged.
void takeFix(const services::Location& location, std::string& latitude, std::string& longitude);

} // namespace events
