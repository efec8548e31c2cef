/*
 * Declares the reservation-defaults request and its delegate. requestGetDefaultReservation runs
 * the base send with the delegate's dictionary. The parsed reply goes to the success callback.
 */
#pragma once

#include "server/actions/BRVAction.h"

class BRVGetDefaultReservationActionDelegate {
public:
    virtual ~BRVGetDefaultReservationActionDelegate() = default;
    virtual core::Dictionary onRequestGetDefaultReservationAction() = 0;
    // The reply as parsed ("UserName", "PhoneNumber").
    virtual void onResponseGetDefaultReservationSuccess(const core::Value& /*reply*/) {}
    virtual void onResponseGetDefaultReservationFail() {}
    virtual void onResponseGetDefaultReservationNoNetFail() {}
};

// The name and phone number that fill a new reservation form. Never alerts on a bad reply.
class BRVGetDefaultReservationAction final : public BRVAction<BRVGetDefaultReservationActionDelegate> {
public:
    std::string className() const override { return "BRVGetDefaultReservationAction"; }

    void requestGetDefaultReservation() { send(); }

private:
    const ActionRow& row() const override;
    core::Dictionary parameters(Delegate& delegate) override {
        return delegate.onRequestGetDefaultReservationAction();
    }
    // A missing network is reported to its own callback, which does nothing by default.
    void noNetwork(Delegate& delegate) override { delegate.onResponseGetDefaultReservationNoNetFail(); }
    void succeed(Delegate& delegate, const std::optional<core::Value>& json,
                 const net::HttpRequestPtr&) override {
        // The reply is passed whole; picking out its fields is left to the delegate.
        delegate.onResponseGetDefaultReservationSuccess(*json);
    }
    void fail(Delegate& delegate) override { delegate.onResponseGetDefaultReservationFail(); }
};
