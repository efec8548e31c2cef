#include "tests/stand-in/StandInFixture.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace standin_tests {

namespace {

constexpr const char* member = "/umbraco/api/MobileMemberApi/";

// A raw connection to the stand-in, for clients that do not finish what they send.
class RawClient {
public:
    explicit RawClient(int port) : m_socket(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected = ::connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawClient() { ::close(m_socket); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool send(std::string_view bytes) const {
        return m_connected && ::send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
                                  static_cast<ssize_t>(bytes.size());
    }

    // Whether the server ends the connection (after a reply or none) before a read waits five seconds.
    bool endedByServer() const {
        timeval limit{5, 0};
        ::setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        char buffer[512];
        for (;;) {
            auto received = ::recv(m_socket, buffer, sizeof buffer, 0);
            if (received <= 0)
                return received == 0;
        }
    }

private:
    int m_socket;
    bool m_connected{false};
};

constexpr std::string_view halfHeader =
    "GET /umbraco/api/MobileLookApi/GetRecommends HTTP/1.1\r\nHost: 127.0.0.1\r\n";

} // namespace

TEST_F(StandInTest, TextThatIsNotUtf8IsRefusedBeforeAnythingIsStored) {
    auto token = issueToken();
    auto registered = post(std::string(member) + "Register", {{"token", token},
                                                              {"emailAddress", "cut@example.cn"},
                                                              {"password", "secret1"},
                                                              {"nickName", "\xC3"},
                                                              {"phoneNumber", "13800000009"}});
    ASSERT_TRUE(registered);
    EXPECT_EQ(registered->status, 400);
    EXPECT_EQ(json(registered)["Message"], "parameter \"nickName\" is not UTF-8");

    std::string login = std::string(member) + "Login";
    EXPECT_EQ(get(login, {{"token", token}, {"username", "cut@example.cn"}, {"password", "secret1"}})->status,
              404);
    EXPECT_EQ(get(login, {{"token", token}, {"username", "\xFF"}, {"password", "secret1"}})->status, 400);
    EXPECT_EQ(get(login, {{"token", token}, {"\xE5\xA6", "x"}})->status, 400);
}

TEST_F(StandInTest, ClientsHoldingHalfAHeaderDoNotKeepOthersWaiting) {
    std::vector<std::unique_ptr<RawClient>> slow;
    for (int i = 0; i < 200; ++i) {
        slow.push_back(std::make_unique<RawClient>(m_server->port()));
        ASSERT_TRUE(slow.back()->send(halfHeader));
    }
    m_client->set_connection_timeout(std::chrono::seconds(3));
    m_client->set_read_timeout(std::chrono::seconds(3));
    auto token = issueToken();
    EXPECT_EQ(token.size(), 48u);
    EXPECT_EQ(get("/umbraco/api/MobileLookApi/GetRecommends", {{"token", token}})->status, 200);
}

TEST_F(StandInTest, AConnectionThatStallsWithinARequestIsDropped) {
    auto settings = options();
    settings.readTimeout = std::chrono::milliseconds(200);
    standin::StandInServer server(settings);
    int port = server.start();

    RawClient stalled(port);
    ASSERT_TRUE(stalled.send(halfHeader));
    EXPECT_TRUE(stalled.endedByServer());
}

} // namespace standin_tests
