#include "app/AppSetup.h"

#include "app/composition/AppClasses.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/BackgroundQueue.h"
#include "platform/core/CommandLine.h"
#include "platform/core/DeferredSecureStore.h"
#include "platform/core/Device.h"
#include "platform/core/Directories.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/core/UserDefaults.h"
#include "platform/net/CurlLibrary.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/TlsTrust.h"
#include "platform/services/barcode/Camera.h"
#include "platform/services/images/RemoteImageLoader.h"
#include "platform/services/map/MapServices.h"
#include "platform/services/securestore/SecretServiceStore.h"
#include "platform/ui/GraphicsHooks.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/UiClasses.h"
#include "server/data/BRVLookStore.h"
#include "server/engine/BRVDataWorld.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>

namespace app {

namespace {

// The setting's megabytes in bytes; none below zero.
std::uint64_t bytesOfSetting(std::string_view key, std::uint64_t fallback) {
    auto megabytes = core::Settings::integer(key, static_cast<int64_t>(fallback >> 20));
    return static_cast<std::uint64_t>(std::max<int64_t>(megabytes, 0)) << 20;
}

// Makes folders while the launch goes on.
core::BackgroundQueue& folderMaker() {
    static core::BackgroundQueue queue("folders");
    return queue;
}

// Points the stores at the app's own folders and applies the settings.
void preparePlatform(const core::CommandLine& commandLine) {
    core::Settings::load(commandLine);
    auto data = core::Directories::data();
    // On a first launch the data folder is new: it reaches the disk before the launch's first write into it.
    folderMaker().add([data] { core::makeFolderDurable(data); });
    core::UserDefaults::standard().open(data / "defaults.json");
    // The keyring opens when a member's token is first read or stored, not at every launch.
    core::SecureStore::setCurrent(
        std::make_shared<core::DeferredSecureStore>([data] { return services::openSecureStore(data); }));
    core::Device::setIdentityFolder(data);
    core::Device::setCachesFolder(core::Directories::cache());
    BRVLookStore::shared().setFolder(data);
    BRVDataWorld::shareData()->setUrlScheme(core::Settings::text("urlScheme", "http"));
    auto authorities = core::Settings::text("trustedCaFile");
    if (!authorities.empty() && !net::TlsTrust::addCertificateFile(authorities))
        core::Log::line("trustedCaFile: no certificate could be read from " + authorities);
    services::Camera::installForImagePicker();
    auto& pictures = services::RemoteImageLoader::shared();
    pictures.setMemoryLimit(
        bytesOfSetting("imageMemoryCacheMB", services::RemoteImageLoader::defaultMemoryLimit));
    pictures.setDiskLimit(bytesOfSetting("imageDiskCacheMB", services::RemoteImageLoader::defaultDiskLimit));
}

// Every class a layout, a route or the launch names.
void prepareClasses() {
    ui::registerClasses();
    services::MapServices::install();
    registerAppClasses();
}

} // namespace

void prepareApp(const core::CommandLine& commandLine) {
    // Text and pictures through pango and cairo first: fontconfig loads on a thread of pango's while the rest
    // is prepared.
    ui::installGraphics();
    preparePlatform(commandLine);
    // libcurl loads on a thread of its own while fontconfig loads and the first screen is drawn ahead; the
    // launch's first request waits for it. Threads started while it loads would wait too: it starts after
    // the workers above.
    net::CurlLibrary::openAhead();
    prepareClasses();
}

void endAppWork() {
    folderMaker().stop();
    services::RemoteImageLoader::endWork();
    net::HttpRequest::endTransfers();
    ui::ImagePickerController::setCamera(nullptr);
}

} // namespace app
