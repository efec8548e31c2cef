#pragma once

#include "platform/core/SecureStore.h"

#include <functional>
#include <mutex>

namespace core {

// A secure store that is opened when an item is first set, read or removed, not before: opening the
// desktop's keyring loads its library and speaks to its service, which a launch without a member spares.
class DeferredSecureStore final : public SecureStore {
public:
    // Makes the store, once; a store in memory stands in when it gives none.
    using Opener = std::function<std::shared_ptr<SecureStore>()>;

    explicit DeferredSecureStore(Opener open) : m_open(std::move(open)) {}

    bool setItem(std::string_view name, std::string_view value) override;
    std::optional<std::string> item(std::string_view name) const override;
    void removeItem(std::string_view name) override;

private:
    SecureStore& store() const;

    mutable std::once_flag m_opened;
    mutable Opener m_open;
    mutable std::shared_ptr<SecureStore> m_store;
};

} // namespace core
