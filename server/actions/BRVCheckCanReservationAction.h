/*
 * Declares the can-reserve check and its delegate. requestCheckCanReservation runs the base send
 * with the delegate's dictionary as parameters. Success hands over a single boolean rather than a
 * parsed reply.
 */
#pragma once

#include "server/actions/BRVAction.h"

class BRVCheckCanReservationActionDelegate {
public:
    virtual ~BRVCheckCanReservationActionDelegate() = default;
    virtual core::Dictionary onRequestCheckCanReservationAction() = 0;
    virtual void onResponseCheckCanReservationSuccess(bool /*canReserve*/) {}
    virtual void onResponseCheckCanReservationFail() {}
    virtual void onResponseCheckCanReservationNoNetFail() {}
};

// Whether a time slot of a road show can still be booked: the reply text read as a boolean.
class BRVCheckCanReservationAction final : public BRVAction<BRVCheckCanReservationActionDelegate> {
public:
    std::string className() const override { return "BRVCheckCanReservationAction"; }

    void requestCheckCanReservation() { send(); }

private:
    const ActionRow& row() const override;
    core::Dictionary parameters(Delegate& delegate) override {
        return delegate.onRequestCheckCanReservationAction();
    }
    void noNetwork(Delegate& delegate) override { delegate.onResponseCheckCanReservationNoNetFail(); }
    void succeed(Delegate& delegate, const std::optional<core::Value>&,
                 const net::HttpRequestPtr& request) override {
        // Reads the raw response text, not the parsed JSON, and wraps it in a Value to take
        // boolValue. The answer therefore rests on how Value reads that text.
        delegate.onResponseCheckCanReservationSuccess(core::Value(request->responseText()).boolValue());
    }
    void fail(Delegate& delegate) override { delegate.onResponseCheckCanReservationFail(); }
};
