#pragma once

#include <httplib.h>
#include <string>
#include <string_view>
#include <sys/socket.h>

namespace standin {

// The HTTP server of the stand-in, which can also answer a request given as bytes, without a socket.
class RequestServer : public httplib::Server {
public:
    // A queue of waiting connections as long as the system allows: with the library's own queue of five,
    // a burst of connections is dropped and then waits seconds for the clients' retries.
    void lengthenBacklog() { ::listen(svr_sock_, SOMAXCONN); }
    // What the server writes back for the request bytes, read as one connection that then closes.
    std::string answer(std::string_view request);
};

} // namespace standin
