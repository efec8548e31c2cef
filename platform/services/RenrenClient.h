#pragma once

#include "platform/core/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace services {

// What the Renren client reports; every member does nothing by default.
class RenrenDelegate {
public:
    virtual ~RenrenDelegate() = default;
    virtual void renrenDidLogin() {}
    virtual void renrenDidFailLogin(const std::string& error) { (void)error; }
    virtual void renrenDidLogout() {}
    virtual void renrenRequestDidSucceed(const core::Value& record) { (void)record; }
    virtual void renrenRequestDidFail(const std::string& error) { (void)error; }
};

// Local stand-in of the Renren client: records what it is sent (ServiceRecorder, client "Renren"),
// the app identifier, API key and secret masked. Its login signs in the one account it is given
// (setAccount); without one, the login fails. Callbacks arrive in a later turn of the main loop and
// reach a delegate only while it lives.
class RenrenClient {
public:
    static constexpr std::string_view clientName = "Renren";

    static RenrenClient& shared();

    void setup(std::string_view appId, std::string_view apiKey, std::string_view secretKey);

    bool isLoggedIn() const { return m_loggedIn; }
    // The logged-in user's id; empty when nobody is logged in.
    std::string userId() const;
    void login(std::weak_ptr<RenrenDelegate> delegate);
    // Logs out; a delegate, when given, hears of it.
    void logout(std::weak_ptr<RenrenDelegate> delegate = {});
    // The record of a user: the account's record when the id is the account's, else a failure.
    void requestUserInfo(std::string_view userId, std::weak_ptr<RenrenDelegate> delegate);

    // The account that logs in (tests and scripted runs).
    void setAccount(std::string userId, core::Value record);
    // Forgets the account and the login (tests).
    void reset();

private:
    struct Account {
        std::string userId;
        core::Value record;
    };

    std::optional<Account> m_account;
    bool m_loggedIn{false};
};

} // namespace services
