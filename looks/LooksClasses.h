#pragma once

// Registers the looks screens, which the router makes by name, and the views their layouts name; once per
// process.
void registerLooksClasses();
