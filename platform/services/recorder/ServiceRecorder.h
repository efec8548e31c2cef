#pragma once

#include "platform/core/Value.h"

#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace services {

// One call that an outside service's client was sent.
struct RecordedCall {
    std::string client;
    std::string operation;
    core::Dictionary arguments;
};

// Where the local stand-ins of outside services put what they are sent: one JSON line per call,
// appended to "services.jsonl" in the app's data folder, and the recent calls in memory. Callers mask
// keys and tokens (mask()) before they record them.
class ServiceRecorder {
public:
    static constexpr size_t recentLimit = 1000;

    static ServiceRecorder& shared();

    void record(std::string_view client, std::string_view operation, core::Dictionary arguments = {});

    // The recent calls, oldest first; only those of one client when it is given.
    std::vector<RecordedCall> calls(std::string_view client = {}) const;
    // Forgets the calls kept in memory (the file stays).
    void clear();

    // "***" and the last two characters of a secret of at least eight characters; "***" alone for a
    // shorter one, and "" for an empty one.
    static std::string mask(std::string_view secret);
    // The JSON line written for a call.
    static std::string line(const RecordedCall& call);

private:
    static void append(const std::string& line);

    mutable std::mutex m_lock;
    std::deque<RecordedCall> m_calls;
};

} // namespace services
