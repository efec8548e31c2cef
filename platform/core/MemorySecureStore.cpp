/*
 * Keeps items in an ordered map in process memory, so nothing outlives the store object.
 */
#include "platform/core/MemorySecureStore.h"

namespace core {

bool MemorySecureStore::setItem(std::string_view name, std::string_view value) {
    m_items.insert_or_assign(std::string(name), std::string(value));
    return true;
}

std::optional<std::string> MemorySecureStore::item(std::string_view name) const {
    // The transparent comparator lets a string_view be looked up without building a std::string.
    auto found = m_items.find(name);
    if (found == m_items.end())
        return std::nullopt;
    return found->second;
}

void MemorySecureStore::removeItem(std::string_view name) {
    auto found = m_items.find(name);
    if (found != m_items.end())
        m_items.erase(found);
}

} // namespace core
