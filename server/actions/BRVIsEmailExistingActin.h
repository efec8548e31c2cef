/*
 * Declares the e-mail check on top of the shared existence check. Its delegate gives the
 * parameters and hears of a missing network; the rest comes from BRVExistenceCheckAction.
 */
#pragma once

#include "server/actions/BRVExistenceCheckAction.h"

class BRVIsEmailExistingActionDelegate {
public:
    virtual ~BRVIsEmailExistingActionDelegate() = default;
    // Not pure: a delegate that doesn't override it sends an empty dictionary.
    virtual core::Dictionary onRequestIsEmailExistingAction() { return {}; }
    virtual void onResponseIsEmailExistingNoNetFail() {}
};

// Asks whether an e-mail address is known (the class name is spelt so on purpose).
class BRVIsEmailExistingActin final : public BRVExistenceCheckAction<BRVIsEmailExistingActionDelegate> {
public:
    std::string className() const override { return "BRVIsEmailExistingActin"; }

    void requestIsEmailExisting() { send(); }

private:
    const ActionRow& row() const override;
    core::Dictionary parameters(Delegate& delegate) override {
        return delegate.onRequestIsEmailExistingAction();
    }
    void noNetwork(Delegate& delegate) override { delegate.onResponseIsEmailExistingNoNetFail(); }
};
