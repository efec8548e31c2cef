#include "platform/core/FileSecureStore.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/Log.h"

#include <sys/stat.h>

namespace core {

namespace {

constexpr mode_t itemMode = 0600;
constexpr mode_t folderMode = 0700;

std::string hexOf(std::string_view text) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(text.size() * 2);
    for (unsigned char byte : text) {
        hex.push_back(digits[byte >> 4]);
        hex.push_back(digits[byte & 0x0F]);
    }
    return hex;
}

} // namespace

FileSecureStore::FileSecureStore(std::filesystem::path folder) : m_folder(std::move(folder)) {
    removeStaleTemporaries(m_folder);
}

std::filesystem::path FileSecureStore::fileFor(std::string_view name) const {
    return m_folder / ("item-" + hexOf(name));
}

bool FileSecureStore::prepareFolder() const {
    std::error_code error;
    std::filesystem::create_directories(m_folder, error);
    return !error && ::chmod(m_folder.c_str(), folderMode) == 0;
}

bool FileSecureStore::setItem(std::string_view name, std::string_view value) {
    if (prepareFolder() && writeFileAtomically(fileFor(name), value, itemMode))
        return true;
    Log::line("Secure store: an item could not be written");
    return false;
}

std::optional<std::string> FileSecureStore::item(std::string_view name) const {
    return readWholeFile(fileFor(name));
}

void FileSecureStore::removeItem(std::string_view name) {
    std::error_code error;
    std::filesystem::remove(fileFor(name), error);
}

} // namespace core
