#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// The platform's credential store: small secret items (bytes or text) kept under a name.
// Implementations never write an item's name or value to the log.
class SecureStore {
public:
    virtual ~SecureStore() = default;

    // Stores `value` under `name`, replacing what was there; false when it could not be stored.
    virtual bool setItem(std::string_view name, std::string_view value) = 0;
    virtual std::optional<std::string> item(std::string_view name) const = 0;
    // Removing an item that is not there does nothing.
    virtual void removeItem(std::string_view name) = 0;

    // The process-wide store; an in-memory one until the app points it elsewhere.
    static std::shared_ptr<SecureStore> current();
    static void setCurrent(std::shared_ptr<SecureStore> store);
};

} // namespace core
