/*
 * Replaces the network under net::HttpRequest. install() makes a new instance the request
 * transport. Each begin() is answered at once by the newest matching respond() rule, unless its
 * URL contains a hold() pattern; then it is parked until the test calls answerHeld. Every order is
 * logged for requests() and lastRequest(). One mutex guards rules, holds and logs, and completions
 * run outside it.
 */
#include "tests/support/FakeTransport.h"

#include "platform/net/HttpRequest.h"

namespace testing_support {

std::shared_ptr<FakeTransport> FakeTransport::install() {
    auto transport = std::make_shared<FakeTransport>();
    // The transport is shared between HttpRequest and the test, which scripts it through the
    // returned pointer.
    net::HttpRequest::setTransport(transport);
    return transport;
}

void FakeTransport::uninstall() {
    net::HttpRequest::setTransport(nullptr);
}

// Rules only accumulate; perform searches from the newest, so a later rule for an overlapping
// substring overrides an earlier one.
void FakeTransport::respond(std::string urlContains, FakeReply reply) {
    std::lock_guard lock(m_mutex);
    m_rules.push_back({std::move(urlContains), std::move(reply)});
}

void FakeTransport::failWith(std::string urlContains, net::HttpError error) {
    // Status 0 with no body or headers, carrying only the transfer error.
    respond(std::move(urlContains), FakeReply{0, {}, {}, error});
}

std::vector<net::TransferOrder> FakeTransport::requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

// Needs at least one logged request; the reference points into the log, so a later request may
// invalidate it.
const net::TransferOrder& FakeTransport::lastRequest() const {
    std::lock_guard lock(m_mutex);
    return m_requests.back();
}

void FakeTransport::hold(std::string urlContains) {
    std::lock_guard lock(m_mutex);
    m_holding.push_back(std::move(urlContains));
}

std::vector<net::TransferOrder> FakeTransport::heldRequests() const {
    std::lock_guard lock(m_mutex);
    std::vector<net::TransferOrder> orders;
    for (const auto& held : m_held)
        orders.push_back(held.order);
    return orders;
}

// index counts the parked requests in the order they were held and shifts down as earlier ones are
// answered. The entry is removed under the lock and done runs after release, so a completion that
// starts another request can lock again.
void FakeTransport::answerHeld(size_t index, FakeReply reply) {
    Held held;
    {
        std::lock_guard lock(m_mutex);
        held = std::move(m_held.at(index));
        m_held.erase(m_held.begin() + static_cast<std::ptrdiff_t>(index));
    }
    held.done(resultOf(held.order, reply));
}

// Hold patterns take precedence over rules; a held order is logged when it arrives, not when it is
// answered.
void FakeTransport::begin(net::TransferId, net::TransferOrder order, Completion done) {
    {
        std::lock_guard lock(m_mutex);
        for (const auto& text : m_holding) {
            if (order.url.find(text) != std::string::npos) {
                m_requests.push_back(order);
                m_held.push_back({std::move(order), std::move(done)});
                return;
            }
        }
    }
    // Unheld orders complete synchronously inside begin, with the mutex already released.
    done(perform(order));
}

// Aborting does nothing; held completions stay parked.
void FakeTransport::abort(net::TransferId) {}

net::TransferResult FakeTransport::perform(const net::TransferOrder& order) {
    std::lock_guard lock(m_mutex);
    m_requests.push_back(order);
    // Without a matching rule the reply is 404 with an empty body and no error.
    FakeReply reply{404, {}, {}, net::HttpError::None};
    for (auto rule = m_rules.rbegin(); rule != m_rules.rend(); ++rule) {
        if (order.url.find(rule->urlContains) != std::string::npos) {
            reply = rule->reply;
            break;
        }
    }
    return resultOf(order, reply);
}

net::TransferResult FakeTransport::resultOf(const net::TransferOrder& order, const FakeReply& reply) {
    net::TransferResult result;
    result.statusCode = reply.statusCode;
    result.body = reply.body;
    result.headers = reply.headers;
    result.error = reply.error;
    // A Location header becomes the redirect URL; with several, the last one wins.
    for (const auto& [name, value] : result.headers) {
        if (name == "Location")
            result.redirectURL = value;
    }
    // Byte counts are the sizes of the request and reply bodies.
    result.bytesSent = static_cast<int64_t>(order.body.size());
    result.bytesRead = static_cast<int64_t>(result.body.size());
    return result;
}

} // namespace testing_support
