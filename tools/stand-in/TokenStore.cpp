/*
 * Tracks the tokens the service issued in a map keyed by token, each with its issue time and an
 * optional signed-in member. Every public method takes the mutex and then goes through liveEntry,
 * which removes an expired token as it finds it. An expired or unknown token therefore acts like a
 * revoked one: it is invalid, signIn and signOut do nothing, and memberOf gives nothing.
 */
#include "tools/stand-in/TokenStore.h"

#include "tools/stand-in/RandomText.h"

namespace standin {

TokenStore::TokenStore(std::chrono::milliseconds lifetime, Clock clock)
    : m_lifetime(lifetime), m_clock(std::move(clock)) {}

std::string TokenStore::issue() {
    auto token = RandomText::hex(24);
    std::lock_guard lock(m_mutex);
    m_entries[token] = Entry{m_clock(), std::nullopt};
    return token;
}

TokenStore::Entry* TokenStore::liveEntry(const std::string& token) {
    auto found = m_entries.find(token);
    if (found == m_entries.end())
        return nullptr;
    // A lifetime of 0 turns expiry off. Otherwise a token expires once its age reaches the
    // lifetime: with 1000 ms, it is gone at exactly 1000 ms.
    if (m_lifetime.count() > 0 && m_clock() - found->second.issued >= m_lifetime) {
        m_entries.erase(found);
        return nullptr;
    }
    return &found->second;
}

bool TokenStore::isValid(const std::string& token) {
    std::lock_guard lock(m_mutex);
    return liveEntry(token) != nullptr;
}

void TokenStore::revoke(const std::string& token) {
    std::lock_guard lock(m_mutex);
    m_entries.erase(token);
}

void TokenStore::signIn(const std::string& token, int memberId) {
    std::lock_guard lock(m_mutex);
    // An unknown or expired token is left alone, and no entry is created for it.
    if (auto* entry = liveEntry(token))
        entry->memberId = memberId;
}

void TokenStore::signOut(const std::string& token) {
    std::lock_guard lock(m_mutex);
    if (auto* entry = liveEntry(token))
        entry->memberId.reset();
}

std::optional<int> TokenStore::memberOf(const std::string& token) {
    std::lock_guard lock(m_mutex);
    auto* entry = liveEntry(token);
    return entry ? entry->memberId : std::nullopt;
}

} // namespace standin
