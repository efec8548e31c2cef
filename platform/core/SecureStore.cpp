/*
 * Holds the process-wide store behind a mutex, starting with an in-memory store built on first
 * use.
 */
#include "platform/core/SecureStore.h"

#include "platform/core/MemorySecureStore.h"

#include <mutex>

namespace core {

namespace {

struct CurrentStore {
    std::mutex mutex;
    std::shared_ptr<SecureStore> store{std::make_shared<MemorySecureStore>()};
};

CurrentStore& currentStore() {
    static CurrentStore state;
    return state;
}

} // namespace

std::shared_ptr<SecureStore> SecureStore::current() {
    auto& state = currentStore();
    std::lock_guard lock(state.mutex);
    // Returns a copy of the pointer, so the caller keeps its store alive even if setCurrent
    // replaces it meanwhile.
    return state.store;
}

void SecureStore::setCurrent(std::shared_ptr<SecureStore> store) {
    auto& state = currentStore();
    std::lock_guard lock(state.mutex);
    // Null installs a fresh, empty in-memory store, so current() never returns null.
    state.store = store ? std::move(store) : std::make_shared<MemorySecureStore>();
}

} // namespace core
