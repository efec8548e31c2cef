#pragma once

// Registers the views of the looks screens that layouts name; once per process.
void registerLooksClasses();
