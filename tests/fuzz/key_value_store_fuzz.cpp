// The key-value store's file as the app finds it at start: loaded, read for what the launch reads, and
// written back; what it writes, it loads again unchanged.
#include "platform/core/AtomicFile.h"
#include "platform/core/MemorySecureStore.h"
#include "platform/core/SecureStore.h"
#include "platform/core/UserDefaults.h"
#include "server/status/BRVStatusUtility.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::silenceLog();
    core::SecureStore::setCurrent(std::make_shared<core::MemorySecureStore>());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto file = fuzzing::scratchFolder() / "defaults.json";
    fuzzing::writeFile(file, fuzzing::textOf(data, size));
    auto& defaults = core::UserDefaults::standard();
    defaults.open(file);
    if (BRVStatusUtility::isUserLogin()) {
        BRVStatusUtility::userData();
        BRVStatusUtility::recoverUserData();
    }
    defaults.boolean("firstLaunch");
    defaults.string("deviceToken");
    defaults.string("AppDownloadURL");
    BRVStatusUtility::receiveNewLookLikeDataNumber({});

    defaults.synchronize();
    auto written = core::readWholeFile(file);
    defaults.open(file);
    defaults.synchronize();
    if (core::readWholeFile(file) != written)
        std::abort();
    return 0;
}
