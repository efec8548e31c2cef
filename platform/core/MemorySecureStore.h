#pragma once

#include "platform/core/SecureStore.h"

#include <map>

namespace core {

// A secure store that lives only as long as the process: the default store and the tests' double.
class MemorySecureStore final : public SecureStore {
public:
    bool setItem(std::string_view name, std::string_view value) override;
    std::optional<std::string> item(std::string_view name) const override;
    void removeItem(std::string_view name) override;

private:
    std::map<std::string, std::string, std::less<>> m_items;
};

} // namespace core
