/*
 * Forwards every item operation to a secure store that is opened on first use.
 */
#include "platform/core/DeferredSecureStore.h"

#include "platform/core/MemorySecureStore.h"

namespace core {

bool DeferredSecureStore::setItem(std::string_view name, std::string_view value) {
    return store().setItem(name, value);
}

std::optional<std::string> DeferredSecureStore::item(std::string_view name) const {
    return store().item(name);
}

void DeferredSecureStore::removeItem(std::string_view name) {
    store().removeItem(name);
}

SecureStore& DeferredSecureStore::store() const {
    // call_once runs the opener just once, even when the first calls come at the same time.
    // Clearing m_open afterwards releases whatever the opener captured.
    std::call_once(m_opened, [this] {
        m_store = m_open ? m_open() : nullptr;
        // A null result, or no opener at all, falls back to memory, so store() always has
        // something to dereference.
        if (!m_store)
            m_store = std::make_shared<MemorySecureStore>();
        m_open = {};
    });
    return *m_store;
}

} // namespace core
