#pragma once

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
// never chooses a path. The folder is kept under a size limit by dropping the files used least recently
// (their modification time records the last use across runs). Thread-safe.
class ImageDiskCache {
public:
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
    void remove(std::string_view url);

private:
    struct Entry {
        std::uint64_t size{0};
        std::list<std::string>::iterator use;
    };

    void loadIndex();
    void markUsed(const std::string& name);
    void forget(const std::string& name);
    void trim();

    std::filesystem::path m_folder;
    mutable std::mutex m_mutex;
    std::uint64_t m_sizeLimit;
    std::uint64_t m_totalSize{0};
    // File names, the most recently used first.
    std::list<std::string> m_useOrder;
    std::unordered_map<std::string, Entry> m_entries;
};

} // namespace services
