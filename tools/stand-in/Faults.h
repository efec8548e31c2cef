#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

namespace standin {

// A fault the service shows on one path (or on every path, "*") in place of its answer.
struct Fault {
    enum class Kind {
        Unauthorized, // 401 whatever the token
        ServerError,  // 500
        NotJson,      // 200 with a body that is no JSON
        EmptyBody,    // 200 with no body
        Slow,         // the right answer, but only after the delay (past the app's 15 s time-out)
    };

    std::string path;
    Kind kind{Kind::ServerError};
    std::chrono::milliseconds delay{16000};

    // "PATH=KIND" with KIND one of 401, 500, not-json, empty, slow or slow:SECONDS; nothing, with the
    // reason in `error`, for anything else.
    static std::optional<Fault> parse(std::string_view text, std::string& error);
};

// The faults in force and the number of requests each path received. Thread-safe.
class Faults {
public:
    void add(Fault fault);
    // Ends every fault; a slow answer still waiting goes out at once.
    void clear();

    // Counts the request and, when a fault covers its path, answers it the faulty way (true), or waits
    // out the delay of a slow one (false: the service answers next).
    bool intercept(const httplib::Request& request, httplib::Response& response);

    int requestsTo(const std::string& path) const;
    std::map<std::string, int> requestCounts() const;
    void resetCounts();

private:
    std::optional<Fault> faultFor(const std::string& path) const;

    mutable std::mutex m_mutex;
    std::condition_variable m_cleared;
    std::map<std::string, Fault> m_faults;
    std::map<std::string, int> m_requests;
    unsigned long m_clears{0};
};

} // namespace standin
