#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace net {

using Header = std::pair<std::string, std::string>;
using Headers = std::vector<Header>;

enum class HttpError { None, NoConnection, TimedOut, Cancelled };

// "none", "no connection", "timed out" or "cancelled", for log lines.
constexpr const char* describe(HttpError error) {
    switch (error) {
    case HttpError::None:
        return "none";
    case HttpError::NoConnection:
        return "no connection";
    case HttpError::TimedOut:
        return "timed out";
    case HttpError::Cancelled:
        return "cancelled";
    }
    return "unknown";
}

// One HTTP exchange as the transport carries it out: redirects are not followed.
struct TransferOrder {
    std::string method;
    std::string url;
    Headers headers;
    std::string body;
    double timeoutSeconds{10};
    bool keepAlive{true};
    bool allowCompressedReply{true};
};

struct TransferResult {
    HttpError error{HttpError::None};
    int statusCode{0};
    Headers headers;
    std::string body;
    // The Location of a redirect reply, resolved against the request URL; empty otherwise.
    std::string redirectURL;
    int64_t bytesSent{0};
    int64_t bytesRead{0};
};

using TransferId = uint64_t;

// Moves bytes for HttpRequest. The real one speaks HTTP through libcurl; tests swap in a scripted one.
class Transport {
public:
    using Completion = std::function<void(TransferResult)>;

    virtual ~Transport() = default;

    // Starts the exchange in the background; done runs once, on any thread, unless aborted first.
    virtual void begin(TransferId id, TransferOrder order, Completion done) = 0;
    // Drops a running exchange; its completion never runs.
    virtual void abort(TransferId id) = 0;
    // Carries out the exchange on the calling thread.
    virtual TransferResult perform(const TransferOrder& order) = 0;
    // Ends background work for good: once it returns, no completion runs and no worker is left.
    virtual void stop() {}
};

} // namespace net
