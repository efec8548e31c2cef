#pragma once

#include "platform/core/Value.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace services {

// Push registration. The device token is 32 random bytes made on first use and kept in the app's data
// folder; registering hands it to core::Application in a later turn of the main loop. Received
// notifications come in through receive() (tests and scripted runs).
class PushRegistry {
public:
    enum Kind : unsigned { Badge = 1, Sound = 2, Alert = 4 };
    static constexpr size_t tokenSize = 32;

    static PushRegistry& shared();

    void registerForRemoteNotifications(unsigned kinds);
    unsigned registeredKinds() const { return m_kinds; }

    // The stored token, made and stored when there is none; nothing when it cannot be stored.
    std::optional<std::vector<uint8_t>> deviceToken(std::string* error = nullptr);

    // Hands a received notification's payload to the application.
    void receive(const core::Value& payload);
    // The same with the payload as JSON text; false when it is no JSON dictionary.
    bool receiveJSON(std::string_view text);

    // Forgets the registered kinds (tests).
    void reset() { m_kinds = 0; }

private:
    unsigned m_kinds{0};
};

} // namespace services
