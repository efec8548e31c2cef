/*
 * Runs transfers on one worker thread through a libcurl multi handle. begin() and abort() queue
 * work under m_mutex and wake the poll. The worker's loop swaps the queues out, drops aborted
 * transfers, admits waiting ones, drives the sockets and hands finished results to their
 * completions. Completions run on the worker thread, or at once on the caller's thread when
 * libcurl is missing. perform() runs a single transfer to its end on the calling thread, outside
 * the multi handle.
 */
#include "platform/net/CurlTransport.h"

#include "platform/net/CurlTransfer.h"

#include <algorithm>
#include <pthread.h>

namespace net {

namespace {

TransferResult noConnection() {
    TransferResult result;
    result.error = HttpError::NoConnection;
    return result;
}

} // namespace

// Without libcurl no multi handle or worker is made, and every method below answers at once.
CurlTransport::CurlTransport() : m_curl(CurlLibrary::shared()) {
    if (!m_curl)
        return;
    m_multi = m_curl->multiInit();
    m_worker = std::thread([this] {
        pthread_setname_np(pthread_self(), "transfers");
        work();
    });
}

// stop() joins the worker first, so only this thread touches the multi handle and m_running here.
// Transfers still running are removed without calling their completions.
CurlTransport::~CurlTransport() {
    stop();
    if (!m_curl)
        return;
    for (auto& [id, running] : m_running)
        m_curl->multiRemoveHandle(m_multi, running.transfer->handle());
    m_running.clear();
    m_curl->multiCleanup(m_multi);
}

void CurlTransport::begin(TransferId id, TransferOrder order, Completion done) {
    if (!m_curl) {
        done(noConnection());
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        m_waiting.push_back({id, std::move(order), std::move(done)});
    }
    m_curl->multiWakeup(m_multi);
}

void CurlTransport::abort(TransferId id) {
    if (!m_curl)
        return;
    {
        std::lock_guard lock(m_mutex);
        // A transfer not yet admitted is simply taken out of the queue and needs no wake-up.
        // Otherwise its id is queued for the worker, which skips ids it has no running transfer
        // for. In both cases the completion is never called.
        auto waiting = std::find_if(m_waiting.begin(), m_waiting.end(),
                                    [id](const Waiting& entry) { return entry.id == id; });
        if (waiting != m_waiting.end()) {
            m_waiting.erase(waiting);
            return;
        }
        m_aborted.push_back(id);
    }
    m_curl->multiWakeup(m_multi);
}

void CurlTransport::stop() {
    if (!m_curl)
        return;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_curl->multiWakeup(m_multi);
    if (m_worker.joinable())
        m_worker.join();
}

TransferResult CurlTransport::perform(const TransferOrder& order) {
    if (!m_curl)
        return noConnection();
    CurlTransfer transfer(*m_curl, order);
    return transfer.result(m_curl->easyPerform(transfer.handle()));
}

void CurlTransport::work() {
    std::vector<Waiting> waiting;
    std::vector<TransferId> aborted;
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping)
                return;
            // Swapping takes each queue whole and leaves an empty vector behind, so the lock is
            // held only briefly and libcurl is never called under it.
            waiting.swap(m_waiting);
            aborted.swap(m_aborted);
        }
        dropAborted(aborted);
        admitWaiting(waiting);
        int active = 0;
        m_curl->multiPerform(m_multi, &active);
        deliverFinished();
        // Sleeps until a socket is ready, libcurl's next time-out, or begin(), abort() or stop() wakes it
        // (a wake-up that comes before the wait ends the wait at once).
        m_curl->multiPoll(m_multi, nullptr, 0, m_running.empty() ? idleWaitMilliseconds : 1000, nullptr);
    }
}

void CurlTransport::admitWaiting(std::vector<Waiting>& waiting) {
    for (auto& entry : waiting) {
        auto transfer = std::make_unique<CurlTransfer>(*m_curl, std::move(entry.order));
        // The id travels in the handle's private pointer, so deliverFinished can find the entry
        // from libcurl's message; a TransferId must therefore fit in a pointer.
        m_curl->easySetopt(transfer->handle(), CURLOPT_PRIVATE, reinterpret_cast<void*>(entry.id));
        m_curl->multiAddHandle(m_multi, transfer->handle());
        m_running[entry.id] = Running{std::move(transfer), std::move(entry.done)};
    }
    waiting.clear();
}

void CurlTransport::dropAborted(std::vector<TransferId>& aborted) {
    for (TransferId id : aborted) {
        auto running = m_running.find(id);
        if (running == m_running.end())
            continue;
        m_curl->multiRemoveHandle(m_multi, running->second.transfer->handle());
        m_running.erase(running);
    }
    aborted.clear();
}

void CurlTransport::deliverFinished() {
    int queued = 0;
    // Drains every queued message. A finished handle whose id is no longer running, because it was
    // aborted, is skipped.
    while (CURLMsg* message = m_curl->multiInfoRead(m_multi, &queued)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        void* privateData = nullptr;
        m_curl->easyGetinfo(message->easy_handle, CURLINFO_PRIVATE, &privateData);
        CURLcode code = message->data.result;
        auto running = m_running.find(reinterpret_cast<TransferId>(privateData));
        if (running == m_running.end())
            continue;
        // The completion is moved out and the entry erased before it runs, so the transfer is
        // fully cleaned up by the time done sees its result.
        m_curl->multiRemoveHandle(m_multi, running->second.transfer->handle());
        TransferResult result = running->second.transfer->result(code);
        Completion done = std::move(running->second.done);
        m_running.erase(running);
        done(std::move(result));
    }
}

} // namespace net
