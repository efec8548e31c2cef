/*
 * Helpers that every fuzz target shares: a log sink that drops all messages, a one-time graphics
 * and UI class setup, a per-process scratch folder, a binary file writer and a split at the first
 * separator. The scratch folder is built lazily inside a function-local static on its first call
 * and removed by an exit handler, so targets may call it from LLVMFuzzerInitialize or once per
 * input, in any order.
 */
#include "tests/fuzz/FuzzSupport.h"

#include "platform/core/Log.h"
#include "platform/ui/GraphicsHooks.h"
#include "platform/ui/UiClasses.h"

#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace fuzzing {

void silenceLog() {
    core::Log::setSink([](std::string_view) {});
}

void prepareUi() {
    // The lambda runs once, under C++ static initialization; later calls only read the flag.
    static const bool prepared = [] {
        ui::installGraphics();
        ui::registerClasses();
        return true;
    }();
    (void)prepared;
}

const std::filesystem::path& scratchFolder() {
    // Never destroyed, so that the removal at exit still finds it.
    static const auto* folder = [] {
        // Memory, where there is a memory file system: the stores sync every write.
        std::error_code error;
        auto base = std::filesystem::is_directory("/dev/shm", error) ? std::filesystem::path("/dev/shm")
                                                                     : std::filesystem::temp_directory_path();
        // The process id keeps parallel fuzzing processes apart, e.g. pid 4242 gives
        // brv-fuzz-4242.
        auto* path = new std::filesystem::path(base / ("brv-fuzz-" + std::to_string(getpid())));
        std::filesystem::create_directories(*path);
        std::atexit([] {
            std::error_code ignored;
            // Initialization has finished by exit, so this call returns the same folder.
            std::filesystem::remove_all(scratchFolder(), ignored);
        });
        return path;
    }();
    return *folder;
}

void writeFile(const std::filesystem::path& path, std::string_view bytes) {
    // Truncation keeps a shorter input from leaving bytes of the previous one.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::pair<std::string_view, std::string_view> splitAt(std::string_view input, char separator) {
    auto cut = input.find(separator);
    if (cut == std::string_view::npos)
        return {input, {}};
    // cut + 1 skips the separator: "a=b" at '=' gives "a" and "b", and "a=" gives "a" and an empty
    // rest.
    return {input.substr(0, cut), input.substr(cut + 1)};
}

} // namespace fuzzing
