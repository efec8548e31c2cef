#pragma once

// Registers the shell's own view classes with the class registry, so that layouts can make them by name.
// Called once at start-up by the app and by tests, after ui::registerClasses().
void registerShellClasses();
