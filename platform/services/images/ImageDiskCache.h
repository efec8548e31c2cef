#pragma once

#include "platform/graphics/Image.h"

#include <cstdint>
#include <filesystem>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace services {

// Downloaded image bytes, one file per URL in one folder, named by the SHA-256 of the URL in hex, so a URL
// never chooses a path. Beside the bytes of a large picture lie its decoded pixels (the same name with
// ".pixels"), so that it loads again without decoding. The folder is kept under a size limit by dropping the
// files used least recently (their modification time records the last use across runs); pixel files take
// at most half of the limit, so that they never crowd out many more pictures than they speed up.
// Opening the cache removes what interrupted writes left. Thread-safe.
class ImageDiskCache {
public:
    // Pictures of fewer pixels decode about as fast as their pixels load, so they keep none.
    static constexpr std::uint64_t minimumPixelsKept = std::uint64_t{1} << 16;

    ImageDiskCache(std::filesystem::path folder, std::uint64_t sizeLimit);

    const std::filesystem::path& folder() const { return m_folder; }
    std::filesystem::path pathFor(std::string_view url) const;

    std::uint64_t sizeLimit() const;
    void setSizeLimit(std::uint64_t bytes);
    // The bytes of every cached file.
    std::uint64_t totalSize() const;

    // The stored bytes, marking the file as just used.
    std::optional<std::string> read(std::string_view url);
    // Replaces the stored bytes atomically; bytes over the whole limit are not stored.
    bool write(std::string_view url, std::string_view bytes);
    // The bytes and, for a large picture, its decoded pixels.
    bool store(std::string_view url, std::string_view bytes, const gfx::Image& decoded);
    // The URL's picture: its kept pixels, else its bytes decoded (keeping the pixels of a large picture for
    // next time). Bytes that do not decode are removed. Empty when nothing usable is stored.
    gfx::Image readImage(std::string_view url);
    // Forgets the bytes and the pixels.
    void remove(std::string_view url);

private:
    struct Entry {
        std::uint64_t size{0};
        std::list<std::string>::iterator use;
    };

    void loadIndex();
    gfx::Image readPixels(const std::string& name);
    bool writePixels(const std::string& name, const gfx::Image& image);
    bool writeFile(const std::string& name, std::string_view bytes);
    void removeFile(const std::string& name);
    void markUsed(const std::string& name);
    void add(const std::string& name, std::uint64_t size);
    void forget(const std::string& name);
    void trim();
    void trimPixels();

    std::filesystem::path m_folder;
    mutable std::mutex m_mutex;
    std::uint64_t m_sizeLimit;
    std::uint64_t m_totalSize{0};
    std::uint64_t m_pixelsSize{0};
    // File names, the most recently used first.
    std::list<std::string> m_useOrder;
    std::unordered_map<std::string, Entry> m_entries;
};

} // namespace services
