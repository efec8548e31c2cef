#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace standin {

// The tokens the service issued, each with its time of issue and the member signed in with it.
// Thread-safe.
class TokenStore {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // A lifetime of zero never expires a token.
    explicit TokenStore(std::chrono::milliseconds lifetime, Clock clock = std::chrono::steady_clock::now);

    std::string issue();
    // Known and not expired.
    bool isValid(const std::string& token);
    void revoke(const std::string& token);

    void signIn(const std::string& token, int memberId);
    void signOut(const std::string& token);
    std::optional<int> memberOf(const std::string& token);

private:
    struct Entry {
        std::chrono::steady_clock::time_point issued;
        std::optional<int> memberId;
    };

    Entry* liveEntry(const std::string& token);

    std::chrono::milliseconds m_lifetime;
    Clock m_clock;
    std::mutex m_mutex;
    std::map<std::string, Entry> m_entries;
};

} // namespace standin
