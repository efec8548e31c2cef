#pragma once

namespace ui {

// Registers the ui classes with the class registry, so that layouts can make them by name. Called once at
// start-up by the app and by the test support.
void registerClasses();

} // namespace ui
