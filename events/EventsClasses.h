#pragma once

// Registers the road-show and reservation screens, which the router makes by name, and the views their
// layouts name; once per process.
void registerEventsClasses();
