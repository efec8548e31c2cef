/*
 * Stands in for the Renren service locally. Each call is recorded through ServiceRecorder under
 * the client's name and then answered from the one account set by setAccount. The outcome is
 * posted to the main loop for a later turn. Login state lives in the shared instance and changes
 * at once, before the delegate hears of it.
 */
#include "platform/services/RenrenClient.h"

#include "platform/core/MainLoop.h"
#include "platform/services/ServiceRecorder.h"

namespace services {

namespace {

void record(std::string_view operation, core::Dictionary arguments = {}) {
    ServiceRecorder::shared().record(RenrenClient::clientName, operation, std::move(arguments));
}

// Calls the delegate in a later turn, when it still lives.
void later(std::weak_ptr<RenrenDelegate> delegate, std::function<void(RenrenDelegate&)> call) {
    // Even an outcome known right away is posted, so a delegate is not called back inside its own
    // login or request call; a delegate gone by then is skipped.
    core::MainLoop::main().post([delegate = std::move(delegate), call = std::move(call)] {
        if (auto strong = delegate.lock())
            call(*strong);
    });
}

} // namespace

RenrenClient& RenrenClient::shared() {
    static RenrenClient client;
    return client;
}

// Stores nothing; only the masked values reach the recorder.
void RenrenClient::setup(std::string_view appId, std::string_view apiKey, std::string_view secretKey) {
    record("setup", {{"appId", ServiceRecorder::mask(appId)},
                     {"apiKey", ServiceRecorder::mask(apiKey)},
                     {"secretKey", ServiceRecorder::mask(secretKey)}});
}

std::string RenrenClient::userId() const {
    return m_loggedIn && m_account ? m_account->userId : std::string();
}

void RenrenClient::login(std::weak_ptr<RenrenDelegate> delegate) {
    record("login");
    if (!m_account) {
        later(std::move(delegate), [](RenrenDelegate& target) { target.renrenDidFailLogin("no account"); });
        return;
    }
    // Set before the callback runs, so isLoggedIn() is already true when renrenDidLogin arrives.
    m_loggedIn = true;
    later(std::move(delegate), [](RenrenDelegate& target) { target.renrenDidLogin(); });
}

void RenrenClient::logout(std::weak_ptr<RenrenDelegate> delegate) {
    record("logout");
    m_loggedIn = false;
    later(std::move(delegate), [](RenrenDelegate& target) { target.renrenDidLogout(); });
}

void RenrenClient::requestUserInfo(std::string_view userId, std::weak_ptr<RenrenDelegate> delegate) {
    record("requestUserInfo", {{"userId", userId}});
    // Being logged in is not checked: only the id has to match the account's.
    if (!m_account || m_account->userId != userId) {
        later(std::move(delegate),
              [](RenrenDelegate& target) { target.renrenRequestDidFail("unknown user"); });
        return;
    }
    // The record is copied now, so a setAccount made before the callback runs does not change what
    // the delegate gets.
    later(std::move(delegate), [userRecord = m_account->record](RenrenDelegate& target) {
        target.renrenRequestDidSucceed(userRecord);
    });
}

// Leaves the login state alone: replacing the account while logged in keeps the login, and
// userId() then returns the new id.
void RenrenClient::setAccount(std::string userId, core::Value record) {
    m_account = Account{std::move(userId), std::move(record)};
}

void RenrenClient::reset() {
    m_account.reset();
    m_loggedIn = false;
}

} // namespace services
