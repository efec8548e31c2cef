/*
 * Declares the phone check on top of the shared existence check. Its delegate gives the parameters
 * and hears of a missing network; the rest comes from BRVExistenceCheckAction.
 */
#pragma once

#include "server/actions/BRVExistenceCheckAction.h"

class BRVIsPhoneExistingActionDelegate {
public:
    virtual ~BRVIsPhoneExistingActionDelegate() = default;
    // Not pure: the default sends an empty dictionary.
    virtual core::Dictionary onRequestIsPhoneExistingAction() { return {}; }
    virtual void onResponseIsPhoneExistingNoNetFail() {}
};

// Asks whether a phone number is known.
class BRVIsPhoneExistingAction final : public BRVExistenceCheckAction<BRVIsPhoneExistingActionDelegate> {
public:
    std::string className() const override { return "BRVIsPhoneExistingAction"; }

    void requestIsPhoneExisting() { send(); }

private:
    const ActionRow& row() const override;
    core::Dictionary parameters(Delegate& delegate) override {
        return delegate.onRequestIsPhoneExistingAction();
    }
    void noNetwork(Delegate& delegate) override { delegate.onResponseIsPhoneExistingNoNetFail(); }
};
