#pragma once

// Registers the screen base, the shell's own screens and the views that layouts name with the class
// registry, so that routes and layouts can make them by name. Called once at start-up by the app and by
// tests, after ui::registerClasses().
void registerShellClasses();
