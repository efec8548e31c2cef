#include "platform/core/CommandLine.h"
#include "platform/core/Device.h"
#include "platform/core/Directories.h"
#include "platform/core/FileSecureStore.h"
#include "platform/core/LargePages.h"
#include "platform/core/Log.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Settings.h"
#include "platform/core/UserDefaults.h"
#include "platform/host/Run.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/TlsTrust.h"
#include "platform/services/Camera.h"
#include "platform/services/MapServices.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/GraphicsHooks.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/UiClasses.h"
#include "server/data/BRVLookStore.h"
#include "server/engine/BRVDataWorld.h"
#include "shell/composition/AppClasses.h"

#include <iostream>
#include <memory>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view usage =
    "Usage: brivane [--FLAG=VALUE | --FLAG VALUE]...\n"
    "Every setting of resources/settings.json has a flag (and a BRV_ environment variable), among them:\n"
    "  --web-host=HOST:PORT        the web service to talk to\n"
    "  --data-dir=DIR              the app's data folder (--cache-dir=DIR for its caches)\n"
    "  --headless                  no window even when a display is there\n"
    "  --script=FILE               the steps of a headless run (platform/host/README.md)\n"
    "  --screenshot-folder=DIR     where a headless run writes its screenshots\n"
    "  --small-screen              a screen of 320 x 480 points\n"
    "  --launch-timeout=SECONDS    how long the launch may take to show its first window\n"
    "  --snapshot-folder=DIR       where the window writes its screen and views on SIGUSR1\n"
    "  --settings=FILE             another settings file\n";

// Points the stores at the app's own folders and applies the settings.
void preparePlatform(const core::CommandLine& commandLine) {
    core::Settings::load(commandLine);
    auto data = core::Directories::data();
    core::UserDefaults::standard().open(data / "defaults.json");
    core::SecureStore::setCurrent(std::make_shared<core::FileSecureStore>(data / "secure"));
    core::Device::setIdentityFolder(data);
    core::Device::setCachesFolder(core::Directories::cache());
    BRVLookStore::shared().setFolder(data);
    BRVDataWorld::shareData()->setUrlScheme(core::Settings::text("urlScheme", "http"));
    auto authorities = core::Settings::text("trustedCaFile");
    if (!authorities.empty() && !net::TlsTrust::addCertificateFile(authorities))
        core::Log::line("trustedCaFile: no certificate could be read from " + authorities);
    services::Camera::installForImagePicker();
}

// Text and pictures through pango and cairo, and every class a layout, a route or the launch names.
void prepareClasses() {
    ui::installGraphics();
    ui::registerClasses();
    services::MapServices::install();
    registerAppClasses();
}

} // namespace

int main(int argc, char** argv) {
    if (core::CommandLine::asksForHelp(argc, argv)) {
        std::cout << usage;
        return 0;
    }
    std::string error;
    auto commandLine = core::CommandLine::parse(argc, argv, core::Settings::flags(argc, argv), error);
    if (!commandLine)
        return core::CommandLine::refuse("brivane", error, usage);
    core::preferHugePagesForLargeBuffers();
    core::MainLoop::main().reset(core::MainLoop::ClockMode::Real);
    preparePlatform(*commandLine);
    prepareClasses();
    int code = host::runApplication(host::RunOptions::fromSettings(), "BRVAppDelegate");
    // No transfer, picture work or camera capture may still be running while the statics go.
    services::RemoteImageLoader::endWork();
    net::HttpRequest::endTransfers();
    ui::ImagePickerController::setCamera(nullptr);
    return code;
}
