#pragma once

#include "platform/core/Value.h"
#include "platform/net/HttpRequest.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace services {

class RenrenLoginView;

// What the Renren client reports, on the main loop; every member does nothing by default.
class RenrenDelegate {
public:
    virtual ~RenrenDelegate() = default;
    virtual void renrenDidLogin() {}
    virtual void renrenDidFailLogin(const std::string& error) { (void)error; }
    virtual void renrenDidLogout() {}
    virtual void renrenRequestDidSucceed(const core::Value& record) { (void)record; }
    virtual void renrenRequestDidFail(const std::string& error) { (void)error; }
};

// The Renren client. Its login shows Renren's sign-in page (RenrenLoginView) over the key window; the code
// that the page sends to the redirect address, with the app's API key and secret, buys a token from the
// Renren API, and the record request asks that API for a user's record. Both are on the HTTPS host of the
// "renrenApiHost" setting. Records what it is sent (ServiceRecorder, client "Renren") with the keys masked;
// keys, codes and tokens are never logged. Callbacks reach a delegate only while it lives.
class RenrenClient {
public:
    static constexpr std::string_view clientName = "Renren";
    static RenrenClient& shared();

    void setup(std::string_view appId, std::string_view apiKey, std::string_view secretKey);

    bool isLoggedIn() const { return !m_accessToken.empty(); }
    // The logged-in user's id; empty when nobody is logged in.
    const std::string& userId() const { return m_userId; }
    // Shows the login page; the delegate hears renrenDidLogin once the user signed in and a token came,
    // else renrenDidFailLogin (cancelled, the page failed to load, no key window, no token).
    void login(std::weak_ptr<RenrenDelegate> delegate);
    // Logs out; a delegate, when given, hears of it in a later turn.
    void logout(std::weak_ptr<RenrenDelegate> delegate = {});
    // The record of a user ("id", "name", "avatar": the TINY, HEAD, MAIN and LARGE pictures' "url"s).
    void requestUserInfo(std::string_view userId, std::weak_ptr<RenrenDelegate> delegate);
    // Drops the delegate's record requests and login (its page closes) without a word; for a delegate that
    // goes or starts over. The delegate is only compared, never called, so a dying one may be passed.
    void cancelRequests(const RenrenDelegate* delegate);

    // What a token reply grants: the token and the user's id.
    struct Grant {
        std::string accessToken;
        std::string userId;
    };
    // The grant of a token reply's body; nothing when it lacks the token or the user's id.
    static std::optional<Grant> grantOfReply(std::string_view body);
    // The user record ("response") of a record reply's body; nothing when it holds none.
    static std::optional<core::Value> recordOfReply(std::string_view body);

    // Logs out, forgets the keys, closes the login page and drops the running requests without a word
    // (tests).
    void reset();

    // Where the login page sends its code: Renren's own page on the API host, never loaded.
    static std::string redirectURI();
    // The login page while it shows.
    std::shared_ptr<RenrenLoginView> loginView() const;

private:
    class Exchange;

    void closeLoginView();
    void loginEnded(const std::string& code, const std::string& error);
    void tokenArrived(const net::HttpRequest& request);
    void start(net::HttpRequestPtr request, std::function<void(const net::HttpRequest&)> ended,
               const RenrenDelegate* owner = nullptr);
    static std::string apiURL(std::string_view path);

    std::string m_apiKey;
    std::string m_secretKey;
    std::string m_accessToken;
    std::string m_userId;
    std::weak_ptr<RenrenDelegate> m_loginDelegate;
    std::shared_ptr<RenrenLoginView> m_loginView;
    std::vector<std::shared_ptr<Exchange>> m_exchanges;
};

} // namespace services
