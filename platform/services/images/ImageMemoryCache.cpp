/*
 * Keeps decoded images in a map by URL, together with a list of URLs from most to least recently
 * used. find moves a hit to the front. insert replaces any earlier entry and puts the new image in
 * front, then trim drops from the back until the summed byte counts fit the limit.
 */
#include "platform/services/images/ImageMemoryCache.h"

namespace services {

void ImageMemoryCache::setSizeLimit(std::uint64_t bytes) {
    m_sizeLimit = bytes;
    trim();
}

ImageMemoryCache::ImagePtr ImageMemoryCache::find(const std::string& url) {
    auto entry = m_entries.find(url);
    if (entry == m_entries.end())
        return nullptr;
    m_useOrder.splice(m_useOrder.begin(), m_useOrder, entry->second.use);
    return entry->second.image;
}

void ImageMemoryCache::insert(const std::string& url, ImagePtr image) {
    erase(url);
    // The old entry is erased first, so a null or oversized image still removes it.
    if (!image || costOf(*image) > m_sizeLimit)
        return;
    m_totalSize += costOf(*image);
    m_useOrder.push_front(url);
    m_entries[url] = {std::move(image), m_useOrder.begin()};
    trim();
}

void ImageMemoryCache::erase(const std::string& url) {
    auto entry = m_entries.find(url);
    if (entry == m_entries.end())
        return;
    m_totalSize -= costOf(*entry->second.image);
    m_useOrder.erase(entry->second.use);
    m_entries.erase(entry);
}

void ImageMemoryCache::trim() {
    while (m_totalSize > m_sizeLimit && !m_useOrder.empty()) {
        // The URL is copied because erase removes the list node it lives in.
        std::string oldest = m_useOrder.back();
        erase(oldest);
    }
}

} // namespace services
