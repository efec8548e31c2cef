/*
 * Keeps an in-memory index of the cache folder. m_entries maps each hashed name to its size and
 * its node in m_useOrder, and m_totalSize sums the sizes. The constructor rebuilds the index from
 * the folder's files. read, write and remove hash the URL, then update the file and the index
 * under the mutex. trim() deletes from the list's tail until the total fits the limit.
 */
#include "platform/services/ImageDiskCache.h"

#include "platform/core/AtomicFile.h"

#include <algorithm>
#include <openssl/evp.h>
#include <vector>

namespace services {

namespace fs = std::filesystem;

namespace {

// A SHA-256 digest is 32 bytes, and each byte takes two hex digits.
constexpr size_t hashNameLength = 64;

std::string sha256Hex(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr))
        return {};
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High nibble first, so byte 0x3c becomes "3c".
        hex += digits[digest[i] >> 4];
        hex += digits[digest[i] & 0xf];
    }
    return hex;
}

bool isHashName(const std::string& name) {
    // Only 64 lowercase hex characters match, so other files in the folder stay out of the index
    // and are never deleted by trim().
    return name.size() == hashNameLength && std::all_of(name.begin(), name.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

} // namespace

ImageDiskCache::ImageDiskCache(fs::path folder, std::uint64_t sizeLimit)
    : m_folder(std::move(folder)), m_sizeLimit(sizeLimit) {
    std::error_code error;
    // Permissions are narrowed to the owner only when this call created the folder; an existing
    // folder keeps its own.
    if (fs::create_directories(m_folder, error))
        fs::permissions(m_folder, fs::perms::owner_all, error);
    loadIndex();
}

fs::path ImageDiskCache::pathFor(std::string_view url) const {
    return m_folder / sha256Hex(url);
}

std::uint64_t ImageDiskCache::sizeLimit() const {
    std::lock_guard lock(m_mutex);
    return m_sizeLimit;
}

void ImageDiskCache::setSizeLimit(std::uint64_t bytes) {
    std::lock_guard lock(m_mutex);
    m_sizeLimit = bytes;
    trim();
}

std::uint64_t ImageDiskCache::totalSize() const {
    std::lock_guard lock(m_mutex);
    return m_totalSize;
}

void ImageDiskCache::loadIndex() {
    struct Found {
        std::string name;
        std::uint64_t size;
        fs::file_time_type usedAt;
    };
    std::vector<Found> found;
    std::error_code error;
    for (const auto& item : fs::directory_iterator(m_folder, error)) {
        std::string name = item.path().filename().string();
        if (!isHashName(name) || !item.is_regular_file(error))
            continue;
        found.push_back({name, item.file_size(error), item.last_write_time(error)});
    }
    // Newest first, so appending each one leaves the least recently used file at the tail, where
    // trim() starts.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.usedAt > b.usedAt; });
    for (auto& file : found) {
        m_useOrder.push_back(file.name);
        m_entries[file.name] = {file.size, std::prev(m_useOrder.end())};
        m_totalSize += file.size;
    }
    // A folder that grew past the limit is cut down at load time.
    trim();
}

std::optional<std::string> ImageDiskCache::read(std::string_view url) {
    std::string name = sha256Hex(url);
    std::lock_guard lock(m_mutex);
    if (!m_entries.contains(name))
        return std::nullopt;
    auto bytes = core::readWholeFile(m_folder / name);
    // An indexed file that can no longer be read leaves the index, so later reads miss at once.
    if (!bytes) {
        forget(name);
        return std::nullopt;
    }
    std::error_code error;
    // The modification time is the use record that loadIndex() sorts by in a later run.
    fs::last_write_time(m_folder / name, fs::file_time_type::clock::now(), error);
    markUsed(name);
    return bytes;
}

bool ImageDiskCache::write(std::string_view url, std::string_view bytes) {
    std::string name = sha256Hex(url);
    std::lock_guard lock(m_mutex);
    // A body larger than the whole limit would end up trimmed away with everything else, so it is
    // refused; 6 MB against a 5 MB limit returns false.
    if (bytes.size() > m_sizeLimit)
        return false;
    if (!core::writeFileAtomically(m_folder / name, bytes, 0600, core::FolderSync::No))
        return false;
    // The old entry's size is dropped first, so rewriting the same URL is not counted twice.
    forget(name);
    m_useOrder.push_front(name);
    m_entries[name] = {bytes.size(), m_useOrder.begin()};
    m_totalSize += bytes.size();
    trim();
    return true;
}

void ImageDiskCache::remove(std::string_view url) {
    std::string name = sha256Hex(url);
    std::lock_guard lock(m_mutex);
    std::error_code error;
    fs::remove(m_folder / name, error);
    forget(name);
}

void ImageDiskCache::markUsed(const std::string& name) {
    auto& entry = m_entries.at(name);
    // splice moves the node to the front and keeps the stored iterator valid.
    m_useOrder.splice(m_useOrder.begin(), m_useOrder, entry.use);
}

void ImageDiskCache::forget(const std::string& name) {
    auto entry = m_entries.find(name);
    if (entry == m_entries.end())
        return;
    m_totalSize -= entry->second.size;
    m_useOrder.erase(entry->second.use);
    m_entries.erase(entry);
}

void ImageDiskCache::trim() {
    while (m_totalSize > m_sizeLimit && !m_useOrder.empty()) {
        // Copied rather than referenced, because forget() erases this list node.
        std::string oldest = m_useOrder.back();
        std::error_code error;
        fs::remove(m_folder / oldest, error);
        forget(oldest);
    }
}

} // namespace services
