/*
 * Keeps one push device token in the app's data folder and hands push events to core::Application.
 * deviceToken() reads the stored hex text, or makes fresh random bytes and writes them atomically
 * with owner-only permissions. Registering resolves the token at once but reports success or
 * failure in a later main-loop turn.
 */
#include "platform/services/push/PushRegistry.h"

#include "platform/core/Application.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Directories.h"
#include "platform/core/Log.h"
#include "platform/core/MainLoop.h"

#include <sys/random.h>

namespace services {

namespace {

constexpr const char* tokenFileName = "push-device-token";
constexpr std::string_view hexDigits = "0123456789abcdef";

// Lower-case hex, two characters per byte: 0xa7 becomes "a7".
std::string toHex(const std::vector<uint8_t>& bytes) {
    std::string text;
    for (uint8_t byte : bytes) {
        text += hexDigits[byte >> 4];
        text += hexDigits[byte & 0xf];
    }
    return text;
}

std::optional<std::vector<uint8_t>> fromHex(std::string_view text) {
    // The text must be exactly tokenSize*2 lower-case hex characters. Upper case, or anything
    // extra such as a trailing newline, counts as damaged.
    if (text.size() != PushRegistry::tokenSize * 2)
        return std::nullopt;
    std::vector<uint8_t> bytes;
    for (size_t index = 0; index < text.size(); index += 2) {
        auto high = hexDigits.find(text[index]);
        auto low = hexDigits.find(text[index + 1]);
        if (high == std::string_view::npos || low == std::string_view::npos)
            return std::nullopt;
        // Each index is a digit value below 16, so "a7" gives 10<<4|7 = 167.
        bytes.push_back(static_cast<uint8_t>(high << 4 | low));
    }
    return bytes;
}

std::optional<std::vector<uint8_t>> randomBytes(size_t count) {
    std::vector<uint8_t> bytes(count);
    size_t filled = 0;
    while (filled < count) {
        // getrandom may fill less than asked or be interrupted by a signal. The loop retries on
        // EINTR and continues from where it stopped, and fails on any other error or on zero
        // bytes.
        ssize_t got = getrandom(bytes.data() + filled, count - filled, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return std::nullopt;
        filled += static_cast<size_t>(got);
    }
    return bytes;
}

} // namespace

PushRegistry& PushRegistry::shared() {
    static PushRegistry registry;
    return registry;
}

void PushRegistry::registerForRemoteNotifications(unsigned kinds) {
    m_kinds = kinds;
    std::string error;
    auto token = deviceToken(&error);
    // Posting even when the token is ready makes the application always hear the result in a later
    // turn, never inside this call.
    core::MainLoop::main().post([token = std::move(token), error = std::move(error)] {
        if (token)
            core::Application::registeredForRemoteNotifications(*token);
        else
            core::Application::failedToRegisterForRemoteNotifications(error);
    });
}

std::optional<std::vector<uint8_t>> PushRegistry::deviceToken(std::string* error) {
    auto file = core::Directories::data() / tokenFileName;
    if (auto stored = core::readWholeFile(file)) {
        if (auto token = fromHex(*stored))
            return token;
        core::Log::line("PushRegistry: the stored device token is damaged; making a new one");
    }
    auto token = randomBytes(tokenSize);
    if (!token || !core::writeFileAtomically(file, toHex(*token), 0600)) {
        if (error)
            *error = token ? "cannot store the device token" : "no random bytes for the device token";
        return std::nullopt;
    }
    return token;
}

void PushRegistry::receive(const core::Value& payload) {
    core::Application::receivedRemoteNotification(payload);
}

bool PushRegistry::receiveJSON(std::string_view text) {
    auto payload = core::Value::fromJSON(text);
    if (!payload || !payload->isDictionary())
        return false;
    receive(*payload);
    return true;
}

} // namespace services
