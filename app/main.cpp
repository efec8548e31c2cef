#include "platform/core/Device.h"
#include "platform/core/Directories.h"
#include "platform/core/FileSecureStore.h"
#include "platform/core/Log.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Settings.h"
#include "server/data/BRVLookStore.h"
#include "server/engine/BRVDataWorld.h"

#include <memory>

namespace {

// Points the stores at the app's own folders and applies the settings.
void preparePlatform(int argc, char** argv) {
    core::Settings::load(argc, argv);
    auto data = core::Directories::data();
    core::SecureStore::setCurrent(std::make_shared<core::FileSecureStore>(data / "secure"));
    core::Device::setIdentityFolder(data);
    core::Device::setCachesFolder(core::Directories::cache());
    BRVLookStore::shared().setFolder(data);
    BRVDataWorld::shareData()->setUrlScheme(core::Settings::text("urlScheme", "http"));
}

} // namespace

int main(int argc, char** argv) {
    core::MainLoop::main().reset(core::MainLoop::ClockMode::Real);
    preparePlatform(argc, argv);
    core::Log::line("brivane: the app shell is not built yet; nothing to show");
    return 0;
}
