#pragma once

#include "server/actions/BRVBaseAction.h"

#include <memory>
#include <type_traits>

// An action typed with its delegate protocol. The delegate is weak: one that has gone away receives
// nothing. Each action gives what its delegate is asked and told.
template <typename DelegateType>
class BRVAction : public BRVBaseAction {
public:
    using Delegate = DelegateType;

    std::weak_ptr<Delegate> m_delegate;

protected:
    // Forgets the delegate and ends the held request with no callback.
    void cancelSilently() {
        m_delegate.reset();
        cancelHeldRequest();
    }

    virtual core::Dictionary parameters(Delegate&) { return {}; }
    virtual void noNetwork(Delegate&) {}
    virtual void succeed(Delegate&, const std::optional<core::Value>& json,
                         const net::HttpRequestPtr& request) = 0;
    virtual void fail(Delegate&) = 0;

    core::Dictionary requestParameters() override {
        auto delegate = m_delegate.lock();
        return delegate ? parameters(*delegate) : core::Dictionary{};
    }
    void reportNoNetwork() override {
        withDelegate([this](Delegate& delegate) { noNetwork(delegate); });
    }
    void reportReply(const std::optional<core::Value>& json, const net::HttpRequestPtr& request) override {
        withDelegate([&](Delegate& delegate) { succeed(delegate, json, request); });
    }
    void reportFailure() override {
        withDelegate([this](Delegate& delegate) { fail(delegate); });
    }

    template <typename Call>
    void withDelegate(Call&& call) {
        if (auto delegate = m_delegate.lock())
            call(*delegate);
    }
};

// A new action of the class that reports to the owner, which implements the action's delegate protocol.
template <typename Action, typename Owner>
std::shared_ptr<Action> makeAction(Owner& owner) {
    static_assert(std::is_base_of_v<typename Action::Delegate, Owner>);
    auto action = std::make_shared<Action>();
    action->m_delegate = owner.template selfAs<Owner>();
    return action;
}
