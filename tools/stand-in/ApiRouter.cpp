/*
 * Registers handlers on the HTTP server for exact paths only, and wraps each so that UTF-8, token
 * and member checks run before it and its exceptions become error replies. POST bodies are read
 * through BodyLimit, and the handler sees a copy of the request that carries the form parameters.
 */
#include "tools/stand-in/ApiRouter.h"

#include "platform/core/Log.h"
#include "tools/stand-in/BodyLimit.h"

namespace standin {

namespace {

// Regular-expression characters in the paths are escaped so that each path matches only itself.
std::string exactPattern(const std::string& path) {
    std::string pattern;
    for (char c : path) {
        // For example, "/api/v1.0/looks" becomes "/api/v1\.0/looks", so the dot no longer matches
        // any character.
        if (std::string_view(".[]{}()*+?^$|\\").find(c) != std::string_view::npos)
            pattern.push_back('\\');
        pattern.push_back(c);
    }
    return pattern;
}

} // namespace

ApiRouter::ApiRouter(httplib::Server& server, TokenStore& tokens, size_t bodyLimit)
    : m_server(server), m_tokens(tokens), m_bodyLimit(bodyLimit) {}

void ApiRouter::get(const std::string& path, Access access, Handler handler) {
    m_server.Get(exactPattern(path), wrap(access, std::move(handler)));
}

void ApiRouter::post(const std::string& path, Access access, Handler handler) {
    // The form is read here: the HTTP library's own form reading refuses bodies over 8 KiB.
    m_server.Post(exactPattern(path), [handle = wrap(access, std::move(handler)), limit = m_bodyLimit](
                                          const httplib::Request& request, httplib::Response& response,
                                          const httplib::ContentReader& reader) {
        // When readForm gives nothing, it has already set the error response, and the handler is
        // not run.
        if (auto withForm = BodyLimit::readForm(request, reader, limit, response))
            handle(*withForm, response);
    });
}

httplib::Server::Handler ApiRouter::wrap(Access access, Handler handler) {
    // The router may go before the server: the handler holds the token store, not the router.
    return [&tokens = m_tokens, access, handler = std::move(handler)](const httplib::Request& request,
                                                                      httplib::Response& response) {
        ApiCall call(request, response);
        try {
            // UTF-8 is checked first, so even the token text is validated before it is looked up.
            call.requireText();
            // An Anybody call never reads its token, so its ApiCall has an empty token and
            // memberId() returns 0.
            if (access != Access::Anybody) {
                auto token = call.optionalText("token");
                if (token.empty())
                    return call.replyError(400, "missing token");
                if (!tokens.isValid(token))
                    return call.replyError(401, "unknown or expired token");
                call.setToken(token);
                call.setMemberId(tokens.memberOf(token));
                // A Token call goes on without a signed-in member; only Member calls require one.
                if (access == Access::Member && !call.signedInMember())
                    return call.replyError(403, "no member is signed in");
            }
            handler(call);
        } catch (const BadInput& error) {
            call.replyError(400, error.what());
        } catch (const std::exception& error) {
            core::Log::line(std::string("stand-in: handler failed: ") + error.what());
            call.replyError(500, "internal error");
        }
    };
}

} // namespace standin
