#pragma once

// Registers every class the app makes by name: the kit's, each subsystem's (screens for the router, views
// for layouts) and the application delegate. Called once at start-up by the app and by tests, after
// ui::registerClasses().
void registerAppClasses();
