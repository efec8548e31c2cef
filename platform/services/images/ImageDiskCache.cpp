/*
 * Keeps a folder of files named by the hex SHA-256 of a URL, with optional ".pixels" companions,
 * and an in-memory index of them. m_entries maps each name to its size and its node in m_useOrder,
 * a list from the most to the least recently used. Public calls take m_mutex, then work through
 * writeFile, removeFile, markUsed, add and forget, which keep files, index and totals in step.
 * trim first lets trimPixels cut pixel files to half the limit, then drops the least recently used
 * files until the total fits. loadIndex rebuilds the index from the folder on opening.
 */
#include "platform/services/images/ImageDiskCache.h"

#include "platform/core/AtomicFile.h"
#include "platform/graphics/PixelFile.h"

#include <algorithm>
#include <memory>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <vector>

namespace services {

namespace fs = std::filesystem;

namespace {

// A 32-byte digest written as two hex digits per byte.
constexpr size_t hashNameLength = 64;
constexpr std::string_view pixelsSuffix = ".pixels";

// Fetched once, by the first cache made. Setting OpenSSL up registers its clean-up at exit, so it is set up
// whole here, on the thread that makes the cache and before an owner that a static holds is registered: that
// owner's workers stop before OpenSSL is cleaned up, and they hash with a digest nobody has to look up.
const EVP_MD* sha256() {
    // A function-local static, so it is made once even under concurrent first calls. It is null
    // when setup or the fetch fails, and sha256Hex then returns an empty name.
    static const std::unique_ptr<EVP_MD, decltype(&EVP_MD_free)> digest(
        OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CONFIG, nullptr) ? EVP_MD_fetch(nullptr, "SHA256", nullptr)
                                                               : nullptr,
        &EVP_MD_free);
    return digest.get();
}

std::string sha256Hex(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    const EVP_MD* type = sha256();
    if (!type || !EVP_Digest(text.data(), text.size(), digest, &length, type, nullptr))
        return {};
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High nibble first: the byte 0x3c gives "3c".
        hex += digits[digest[i] >> 4];
        hex += digits[digest[i] & 0xf];
    }
    return hex;
}

bool isHashName(std::string_view name) {
    // Only 64 lowercase hex digits match, so files the cache did not name are neither indexed nor
    // trimmed.
    return name.size() == hashNameLength && std::all_of(name.begin(), name.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

bool isPixelsName(std::string_view name) {
    return name.ends_with(pixelsSuffix) && isHashName(name.substr(0, name.size() - pixelsSuffix.size()));
}

std::string pixelsName(const std::string& name) {
    return name + std::string(pixelsSuffix);
}

bool keepsPixels(const gfx::Image& image) {
    // The product is taken in 64 bits to avoid overflow: 256 by 256 is 65536 and keeps pixels,
    // while 255 by 256 does not.
    return std::uint64_t(image.width()) * std::uint64_t(image.height()) >= ImageDiskCache::minimumPixelsKept;
}

} // namespace

ImageDiskCache::ImageDiskCache(fs::path folder, std::uint64_t sizeLimit)
    : m_folder(std::move(folder)), m_sizeLimit(sizeLimit) {
    sha256();
    std::error_code error;
    // Permissions are set only on a folder made here; an existing one keeps its own.
    if (fs::create_directories(m_folder, error))
        fs::permissions(m_folder, fs::perms::owner_all, error);
    core::removeStaleTemporaries(m_folder);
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
        if ((!isHashName(name) && !isPixelsName(name)) || !item.is_regular_file(error))
            continue;
        found.push_back({name, item.file_size(error), item.last_write_time(error)});
    }
    // Newest first, and add appends each name at the tail, so the use order comes out most recent
    // first. trim then drops the oldest files.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.usedAt > b.usedAt; });
    for (auto& file : found)
        add(file.name, file.size);
    trim();
}

std::optional<std::string> ImageDiskCache::read(std::string_view url) {
    std::string name = sha256Hex(url);
    std::lock_guard lock(m_mutex);
    // Only indexed names are read; a stray file of the right name that is not indexed stays
    // unused.
    if (!m_entries.contains(name))
        return std::nullopt;
    auto bytes = core::readWholeFile(m_folder / name);
    // An unreadable file leaves the index only; no delete is tried.
    if (!bytes) {
        forget(name);
        return std::nullopt;
    }
    markUsed(name);
    return bytes;
}

bool ImageDiskCache::write(std::string_view url, std::string_view bytes) {
    std::string name = sha256Hex(url);
    std::lock_guard lock(m_mutex);
    // A rejected write leaves the old bytes and their pixels in place.
    if (bytes.size() > m_sizeLimit)
        return false;
    // The old pixels may not match the new bytes.
    removeFile(pixelsName(name));
    return writeFile(name, bytes);
}

bool ImageDiskCache::store(std::string_view url, std::string_view bytes, const gfx::Image& decoded) {
    if (!write(url, bytes))
        return false;
    // The pixels go after the bytes, because writePixels requires the bytes' entry.
    writePixels(sha256Hex(url), decoded);
    return true;
}

gfx::Image ImageDiskCache::readImage(std::string_view url) {
    std::string name = sha256Hex(url);
    // Kept pixels skip the decode; readPixels also marks the bytes used, so both age together.
    if (auto kept = readPixels(name); !kept.isEmpty())
        return kept;
    auto bytes = read(url);
    if (!bytes)
        return {};
    auto decoded = gfx::Image::decode(*bytes);
    // Bytes that fail to decode are removed, so the next read does not try them again.
    if (decoded.isEmpty())
        remove(url);
    else
        writePixels(name, decoded);
    return decoded;
}

void ImageDiskCache::remove(std::string_view url) {
    std::string name = sha256Hex(url);
    std::lock_guard lock(m_mutex);
    removeFile(name);
    removeFile(pixelsName(name));
}

gfx::Image ImageDiskCache::readPixels(const std::string& name) {
    std::string pixels = pixelsName(name);
    std::lock_guard lock(m_mutex);
    if (!m_entries.contains(pixels))
        return {};
    auto image = gfx::readPixelFile(m_folder / pixels);
    if (image.isEmpty()) {
        removeFile(pixels);
        return {};
    }
    markUsed(pixels);
    if (m_entries.contains(name))
        markUsed(name);
    return image;
}

bool ImageDiskCache::writePixels(const std::string& name, const gfx::Image& image) {
    if (!keepsPixels(image))
        return false;
    std::string bytes = gfx::encodePixelFile(image);
    std::lock_guard lock(m_mutex);
    // Pixels whose bytes have gone meanwhile would outlive them.
    if (!m_entries.contains(name) || bytes.size() > m_sizeLimit / 2)
        return false;
    return writeFile(pixelsName(name), bytes);
}

bool ImageDiskCache::writeFile(const std::string& name, std::string_view bytes) {
    if (!core::writeFileAtomically(m_folder / name, bytes, 0600, core::FolderSync::No))
        return false;
    // forget then add replaces the entry, so a rewritten name is not counted twice. add puts it at
    // the tail, so the splice moves it to the head as just used.
    forget(name);
    add(name, bytes.size());
    m_useOrder.splice(m_useOrder.begin(), m_useOrder, m_entries.at(name).use);
    trim();
    return true;
}

void ImageDiskCache::removeFile(const std::string& name) {
    std::error_code error;
    fs::remove(m_folder / name, error);
    // The entry is forgotten even when the delete fails, for example when the file is already
    // gone.
    forget(name);
}

void ImageDiskCache::markUsed(const std::string& name) {
    std::error_code error;
    // The modification time records the use, so the next loadIndex keeps this order. Errors are
    // ignored.
    fs::last_write_time(m_folder / name, fs::file_time_type::clock::now(), error);
    // at() requires an entry; each caller checks contains first.
    m_useOrder.splice(m_useOrder.begin(), m_useOrder, m_entries.at(name).use);
}

// At the end of the use order, as the least recently used.
void ImageDiskCache::add(const std::string& name, std::uint64_t size) {
    m_useOrder.push_back(name);
    m_entries[name] = {size, std::prev(m_useOrder.end())};
    m_totalSize += size;
    if (isPixelsName(name))
        m_pixelsSize += size;
}

void ImageDiskCache::forget(const std::string& name) {
    auto entry = m_entries.find(name);
    if (entry == m_entries.end())
        return;
    m_totalSize -= entry->second.size;
    if (isPixelsName(name))
        m_pixelsSize -= entry->second.size;
    m_useOrder.erase(entry->second.use);
    m_entries.erase(entry);
}

void ImageDiskCache::trim() {
    trimPixels();
    while (m_totalSize > m_sizeLimit && !m_useOrder.empty())
        removeFile(std::string(m_useOrder.back()));
}

void ImageDiskCache::trimPixels() {
    auto next = m_useOrder.end();
    // Walks from the tail towards the head and removes only pixel files. After a match, ++next
    // steps back to the node behind it, which stays valid when the matched node is erased. The
    // next --next then lands on the node before the removed one.
    while (m_pixelsSize > m_sizeLimit / 2 && next != m_useOrder.begin()) {
        std::string name = *--next;
        if (!isPixelsName(name))
            continue;
        ++next;
        removeFile(name);
    }
}

} // namespace services
