#pragma once

#include "platform/graphics/Image.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

namespace services {

// Decoded images by URL, bounded by the bytes of their pixels; the least recently used go first.
class ImageMemoryCache {
public:
    using ImagePtr = std::shared_ptr<const gfx::Image>;

    explicit ImageMemoryCache(std::uint64_t sizeLimit) : m_sizeLimit(sizeLimit) {}

    std::uint64_t sizeLimit() const { return m_sizeLimit; }
    void setSizeLimit(std::uint64_t bytes);
    std::uint64_t totalSize() const { return m_totalSize; }

    // The image, marked as just used; null when absent.
    ImagePtr find(const std::string& url);
    // An image over the whole limit is not kept.
    void insert(const std::string& url, ImagePtr image);

private:
    struct Entry {
        ImagePtr image;
        std::list<std::string>::iterator use;
    };

    static std::uint64_t costOf(const gfx::Image& image) { return image.byteCount(); }
    void erase(const std::string& url);
    void trim();

    std::uint64_t m_sizeLimit;
    std::uint64_t m_totalSize{0};
    // URLs, the most recently used first.
    std::list<std::string> m_useOrder;
    std::unordered_map<std::string, Entry> m_entries;
};

} // namespace services
