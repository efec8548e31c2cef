#pragma once

#include "platform/net/CurlLibrary.h"
#include "platform/net/Transport.h"

#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace net {

class CurlTransfer;

// The libcurl transport: background exchanges share one worker thread with one multi handle;
// synchronous exchanges run on the caller's thread. After each turn the worker sleeps until a socket is ready
// or an exchange begins or is aborted; at rest it does not wake.
// Without libcurl every exchange ends at once with no connection.
class CurlTransport final : public Transport {
public:
    // libcurl's wait takes a time-out: a day, with wake-ups for every begin, abort and stop.
    static constexpr int idleWaitMilliseconds = 24 * 60 * 60 * 1000;

    CurlTransport();
    ~CurlTransport() override;

    void begin(TransferId id, TransferOrder order, Completion done) override;
    void abort(TransferId id) override;
    TransferResult perform(const TransferOrder& order) override;
    void stop() override;

private:
    struct Running {
        std::unique_ptr<CurlTransfer> transfer;
        Completion done;
    };
    struct Waiting {
        TransferId id;
        TransferOrder order;
        Completion done;
    };

    void work();
    // Both take the worker's batch and leave it empty, keeping its storage for the next turn.
    void admitWaiting(std::vector<Waiting>& waiting);
    void dropAborted(std::vector<TransferId>& aborted);
    void deliverFinished();

    const CurlLibrary* m_curl;
    CURLM* m_multi{nullptr};
    std::mutex m_mutex;
    std::vector<Waiting> m_waiting;
    std::vector<TransferId> m_aborted;
    bool m_stopping{false};
    std::map<TransferId, Running> m_running; // worker thread only
    std::thread m_worker;
};

} // namespace net
