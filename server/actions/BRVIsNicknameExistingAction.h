/*
 * Declares the nickname check on top of the shared existence check. Its delegate gives the
 * parameters and hears of a missing network; the rest comes from BRVExistenceCheckAction.
 */
#pragma once

#include "server/actions/BRVExistenceCheckAction.h"

class BRVIsNicknameExistingActionDelegate {
public:
    virtual ~BRVIsNicknameExistingActionDelegate() = default;
    // Not pure: a delegate that keeps this default sends an empty dictionary.
    virtual core::Dictionary onRequestIsNicknameExistingAction() { return {}; }
    virtual void onResponseIsNicknameExistingNoNetFail() {}
};

// Asks whether a nickname is taken.
class BRVIsNicknameExistingAction final
    : public BRVExistenceCheckAction<BRVIsNicknameExistingActionDelegate> {
public:
    std::string className() const override { return "BRVIsNicknameExistingAction"; }

    void requestIsNicknameExisting() { send(); }

private:
    const ActionRow& row() const override;
    core::Dictionary parameters(Delegate& delegate) override {
        return delegate.onRequestIsNicknameExistingAction();
    }
    void noNetwork(Delegate& delegate) override { delegate.onResponseIsNicknameExistingNoNetFail(); }
};
