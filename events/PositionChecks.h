#pragma once

#include "platform/services/Location.h"

#include <string>

// What the screens that locate the device share: the alerts and the common position parameters.
namespace events {

// Alerts what keeps the device from being located now (no network, or location services off); true when
// nothing does.
bool canLocateNow();
// Logs the failure and alerts what it means for the user.
void alertLocationFailure(services::LocationError error);
// The fix as the two texts and the common "latitude" and "longitude" parameters, logged.
void takeFix(const services::Location& location, std::string& latitude, std::string& longitude);

} // namespace events
