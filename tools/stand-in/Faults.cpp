/*
 * Parses --fault PATH=KIND options into Fault values, which Faults keeps under a mutex, one per
 * path, along with a count of requests per path. intercept counts each request and looks up the
 * exact path, then "*". For most kinds it fills in a canned answer and returns true. For slow it
 * waits out the delay and returns false, so the normal handler answers. clear bumps a counter that
 * ends slow waits early.
 */
#include "tools/stand-in/Faults.h"

#include <charconv>
#include <httplib.h>

namespace standin {

namespace {

constexpr const char* jsonType = "application/json; charset=utf-8";
// The upper bound accepted for slow:SECONDS.
constexpr int longestDelaySeconds = 600;

std::optional<Fault::Kind> kindNamed(std::string_view name) {
    using Kind = Fault::Kind;
    static const std::map<std::string_view, Kind> kinds{{"401", Kind::Unauthorized},
                                                        {"500", Kind::ServerError},
                                                        {"not-json", Kind::NotJson},
                                                        {"empty", Kind::EmptyBody},
                                                        {"slow", Kind::Slow}};
    auto kind = kinds.find(name);
    return kind == kinds.end() ? std::nullopt : std::optional(kind->second);
}

std::optional<int> delaySeconds(std::string_view text) {
    int seconds = 0;
    auto [last, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // Only a complete decimal number from 0 to 600 is accepted. "", "5s", "+5" and "-1" are all
    // rejected.
    if (text.empty() || error != std::errc() || last != text.data() + text.size() || seconds < 0 ||
        seconds > longestDelaySeconds)
        return std::nullopt;
    return seconds;
}

void answer(const Fault& fault, httplib::Response& response) {
    using Kind = Fault::Kind;
    switch (fault.kind) {
    case Kind::Unauthorized:
        response.status = 401;
        response.set_content(R"({"Message":"unknown or expired token"})", jsonType);
        break;
    case Kind::ServerError:
        response.status = 500;
        response.set_content(R"({"Message":"internal error"})", jsonType);
        break;
    case Kind::NotJson:
        response.status = 200;
        response.set_content("<html><body>Service Unavailable</body></html>", "text/html; charset=utf-8");
        break;
    case Kind::EmptyBody:
        response.status = 200;
        response.set_content("", jsonType);
        break;
    case Kind::Slow: // the service's own answer, later
        break;
    }
}

} // namespace

std::optional<Fault> Fault::parse(std::string_view text, std::string& error) {
    // Splitting at the last '=' lets the path itself contain '='. Example: "/a=b=500" gives path
    // "/a=b" and kind 500.
    auto equals = text.rfind('=');
    if (equals == std::string_view::npos || equals == 0 ||
        (text[0] != '/' && text.substr(0, equals) != "*")) {
        error = "--fault needs PATH=KIND, the path starting with / (or * for every path)";
        return std::nullopt;
    }
    Fault fault;
    fault.path = text.substr(0, equals);
    auto name = text.substr(equals + 1);
    if (name.starts_with("slow:")) {
        // Example: "slow:30" sets a 30 s delay. Only this form sets the delay here.
        auto seconds = delaySeconds(name.substr(5));
        if (!seconds) {
            error = "--fault slow:SECONDS needs 0 to " + std::to_string(longestDelaySeconds) + " seconds";
            return std::nullopt;
        }
        fault.delay = std::chrono::seconds(*seconds);
        name = "slow";
    }
    auto kind = kindNamed(name);
    if (!kind) {
        error = "--fault KIND is one of 401, 500, not-json, empty, slow, slow:SECONDS";
        return std::nullopt;
    }
    fault.kind = *kind;
    return fault;
}

void Faults::add(Fault fault) {
    std::lock_guard lock(m_mutex);
    // One fault per path: adding again for the same path replaces the earlier one.
    m_faults[fault.path] = std::move(fault);
}

void Faults::clear() {
    {
        std::lock_guard lock(m_mutex);
        m_faults.clear();
        // A generation count, so waiters can tell a clear happened even if faults were added again
        // since.
        ++m_clears;
    }
    m_cleared.notify_all();
}

bool Faults::intercept(const httplib::Request& request, httplib::Response& response) {
    std::unique_lock lock(m_mutex);
    // Counted before the fault lookup, so faulted requests are counted too.
    ++m_requests[request.path];
    auto fault = faultFor(request.path);
    if (!fault)
        return false;
    if (fault->kind != Fault::Kind::Slow) {
        answer(*fault, response);
        return true;
    }
    auto clears = m_clears;
    // wait_for releases the mutex while waiting. The predicate ignores spurious wakeups, and only
    // the delay running out or a clear ends the wait.
    m_cleared.wait_for(lock, fault->delay, [&] { return m_clears != clears; });
    return false;
}

std::optional<Fault> Faults::faultFor(const std::string& path) const {
    // An exact path match wins over "*".
    for (auto& key : {path, std::string("*")}) {
        if (auto fault = m_faults.find(key); fault != m_faults.end())
            return fault->second;
    }
    return std::nullopt;
}

int Faults::requestsTo(const std::string& path) const {
    std::lock_guard lock(m_mutex);
    auto count = m_requests.find(path);
    return count == m_requests.end() ? 0 : count->second;
}

std::map<std::string, int> Faults::requestCounts() const {
    std::lock_guard lock(m_mutex);
    // Returns a copy taken under the lock, so callers can read it without holding the mutex.
    return m_requests;
}

void Faults::resetCounts() {
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

} // namespace standin
