/*
 * Keeps each named secret as a file of its own in one folder, named by a fixed prefix and the item
 * name in hexadecimal. Writes create the folder, set it to 0700 and then go through
 * writeFileAtomically. Reads and removals map names to files the same way. Listing maps file names
 * back to item names and skips any that do not decode.
 */
#include "platform/core/FileSecureStore.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/Log.h"

#include <sys/stat.h>

namespace core {

namespace {

constexpr mode_t itemMode = 0600;
constexpr mode_t folderMode = 0700;
constexpr std::string_view itemPrefix = "item-";
constexpr char digits[] = "0123456789abcdef";

// Two lowercase digits per byte, high nibble first: "ab" gives "6162".
std::string hexOf(std::string_view text) {
    std::string hex;
    hex.reserve(text.size() * 2);
    for (unsigned char byte : text) {
        hex.push_back(digits[byte >> 4]);
        hex.push_back(digits[byte & 0x0F]);
    }
    return hex;
}

// The text of lowercase hexadecimal digits; nothing when it is not such a text.
std::optional<std::string> textOfHex(std::string_view hex) {
    auto digit = [](char c) { return std::string_view(digits).find(c); };
    // Odd lengths and any digit outside the table, upper-case ones included, give nothing, so only
    // texts hexOf could have made decode.
    if (hex.size() % 2 != 0)
        return std::nullopt;
    std::string text;
    for (size_t at = 0; at < hex.size(); at += 2) {
        auto high = digit(hex[at]);
        auto low = digit(hex[at + 1]);
        if (high == std::string_view::npos || low == std::string_view::npos)
            return std::nullopt;
        text.push_back(static_cast<char>(high << 4 | low));
    }
    return text;
}

} // namespace

FileSecureStore::FileSecureStore(std::filesystem::path folder) : m_folder(std::move(folder)) {
    removeStaleTemporaries(m_folder);
}

std::filesystem::path FileSecureStore::fileFor(std::string_view name) const {
    return m_folder / (std::string(itemPrefix) + hexOf(name));
}

bool FileSecureStore::prepareFolder() const {
    std::error_code error;
    std::filesystem::create_directories(m_folder, error);
    // chmod runs even when the folder already existed, so a looser mode is tightened before each
    // write.
    return !error && ::chmod(m_folder.c_str(), folderMode) == 0;
}

bool FileSecureStore::setItem(std::string_view name, std::string_view value) {
    if (prepareFolder() && writeFileAtomically(fileFor(name), value, itemMode))
        return true;
    // The item's name and value are kept out of the line.
    Log::line("Secure store: an item could not be written");
    return false;
}

std::optional<std::string> FileSecureStore::item(std::string_view name) const {
    return readWholeFile(fileFor(name));
}

void FileSecureStore::removeItem(std::string_view name) {
    std::error_code error;
    // The error is dropped, so removing an item that is not there is no failure.
    std::filesystem::remove(fileFor(name), error);
}

std::vector<std::string> FileSecureStore::itemNames() const {
    std::vector<std::string> names;
    std::error_code error;
    for (auto& entry : std::filesystem::directory_iterator(m_folder, error)) {
        auto file = entry.path().filename().string();
        // Other files in the folder are skipped, as are those whose rest is not lowercase
        // hexadecimal.
        if (!file.starts_with(itemPrefix))
            continue;
        if (auto name = textOfHex(std::string_view(file).substr(itemPrefix.size())))
            names.push_back(std::move(*name));
    }
    return names;
}

} // namespace core
