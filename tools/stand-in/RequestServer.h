#pragma once

#include "tools/stand-in/LimitedServer.h"

#include <httplib.h>
#include <string>
#include <string_view>

namespace standin {

// The HTTP server of the stand-in, which can also answer a request given as bytes, without a socket.
class RequestServer : public LimitedServer<httplib::Server> {
public:
    // What the server writes back for the request bytes, read as one connection that then closes.
    std::string answer(std::string_view request);
};

} // namespace standin
