#pragma once

#include "tools/stand-in/ApiCall.h"
#include "tools/stand-in/TokenStore.h"

#include <functional>
#include <httplib.h>
#include <string>

namespace standin {

// Who may make a call: anybody; a holder of a live token; a holder whose token has a signed-in member.
enum class Access { Anybody, Token, Member };

// Registers the calls of the web API on the server, with the token checks before each handler:
// 400 for a missing or empty token, 401 for an unknown or expired one, 403 for a member-only call
// without a signed-in member, and 400 for input a handler refuses. Bodies past `bodyLimit` bytes are
// answered 413.
class ApiRouter {
public:
    using Handler = std::function<void(ApiCall&)>;

    ApiRouter(httplib::Server& server, TokenStore& tokens, size_t bodyLimit);

    void get(const std::string& path, Access access, Handler handler);
    void post(const std::string& path, Access access, Handler handler);

private:
    httplib::Server::Handler wrap(Access access, Handler handler);

    httplib::Server& m_server;
    TokenStore& m_tokens;
    size_t m_bodyLimit;
};

} // namespace standin
