#include "tests/support/FakeTransport.h"

#include "platform/net/HttpRequest.h"

namespace testing_support {

std::shared_ptr<FakeTransport> FakeTransport::install() {
    auto transport = std::make_shared<FakeTransport>();
    net::HttpRequest::setTransport(transport);
    return transport;
}

void FakeTransport::uninstall() {
    net::HttpRequest::setTransport(nullptr);
}

void FakeTransport::respond(std::string urlContains, FakeReply reply) {
    std::lock_guard lock(m_mutex);
    m_rules.push_back({std::move(urlContains), std::move(reply)});
}

void FakeTransport::failWith(std::string urlContains, net::HttpError error) {
    respond(std::move(urlContains), FakeReply{0, {}, {}, error});
}

std::vector<net::TransferOrder> FakeTransport::requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

const net::TransferOrder& FakeTransport::lastRequest() const {
    std::lock_guard lock(m_mutex);
    return m_requests.back();
}

void FakeTransport::begin(net::TransferId, net::TransferOrder order, Completion done) {
    done(perform(order));
}

void FakeTransport::abort(net::TransferId) {}

net::TransferResult FakeTransport::perform(const net::TransferOrder& order) {
    std::lock_guard lock(m_mutex);
    m_requests.push_back(order);
    net::TransferResult result;
    result.statusCode = 404;
    for (auto rule = m_rules.rbegin(); rule != m_rules.rend(); ++rule) {
        if (order.url.find(rule->urlContains) == std::string::npos)
            continue;
        result.statusCode = rule->reply.statusCode;
        result.body = rule->reply.body;
        result.headers = rule->reply.headers;
        result.error = rule->reply.error;
        for (const auto& [name, value] : result.headers) {
            if (name == "Location")
                result.redirectURL = value;
        }
        break;
    }
    result.bytesSent = static_cast<int64_t>(order.body.size());
    result.bytesRead = static_cast<int64_t>(result.body.size());
    return result;
}

} // namespace testing_support
