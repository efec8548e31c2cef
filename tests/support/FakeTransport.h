#pragma once

#include "platform/net/Transport.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace testing_support {

// What a scripted exchange answers.
struct FakeReply {
    int statusCode{200};
    std::string body;
    net::Headers headers;
    net::HttpError error{net::HttpError::None};
};

// A scripted transport: records every exchange and answers from the script, on the main loop like the
// real one (the request posts the answer). Install it with install(); uninstall() restores libcurl.
class FakeTransport final : public net::Transport {
public:
    static std::shared_ptr<FakeTransport> install();
    static void uninstall();

    // Answers exchanges whose URL contains the text; the latest matching rule wins. Unmatched: 404.
    void respond(std::string urlContains, FakeReply reply);
    void failWith(std::string urlContains, net::HttpError error);
    // Keeps the exchanges whose URL contains the text (every exchange for "") unanswered until the test
    // answers them, in any order.
    void hold(std::string urlContains);
    std::vector<net::TransferOrder> heldRequests() const;
    // Answers the held exchange at the index (oldest first), which leaves the held ones.
    void answerHeld(size_t index, FakeReply reply);

    std::vector<net::TransferOrder> requests() const;
    const net::TransferOrder& lastRequest() const;

    void begin(net::TransferId id, net::TransferOrder order, Completion done) override;
    void abort(net::TransferId id) override;
    net::TransferResult perform(const net::TransferOrder& order) override;

private:
    struct Rule {
        std::string urlContains;
        FakeReply reply;
    };
    struct Held {
        net::TransferOrder order;
        Completion done;
    };

    static net::TransferResult resultOf(const net::TransferOrder& order, const FakeReply& reply);

    mutable std::mutex m_mutex;
    std::vector<Rule> m_rules;
    std::vector<net::TransferOrder> m_requests;
    std::vector<std::string> m_holding;
    std::vector<Held> m_held;
};

} // namespace testing_support
