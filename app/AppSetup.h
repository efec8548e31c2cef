#pragma once

namespace core {
class CommandLine;
}

namespace app {

// Before the app runs: the settings from the command line (over the settings file), the stores in the app's
// folders, and every class a layout, a route or the launch names.
void prepareApp(const core::CommandLine& commandLine);

// No transfer, picture work or camera capture may still be running while the statics go.
void endAppWork();

} // namespace app
