/*
 * Declares the reservation cancel and its delegate. requestCancleReservation runs the base send
 * with the dictionary from onRequestCancleReservationAction. The outcome arrives through one of
 * three delegate callbacks, each empty by default.
 */
#pragma once

#include "server/actions/BRVAction.h"

class BRVCancleReservationActionDelegate {
public:
    virtual ~BRVCancleReservationActionDelegate() = default;
    virtual core::Dictionary onRequestCancleReservationAction() = 0;
    // The reply as parsed ("Status", "Reservation"), judged by the caller.
    virtual void onResponseCancleReservationSuccess(const core::Value& /*reply*/) {}
    virtual void onResponseCancleReservationFail() {}
    virtual void onResponseCancleReservationNoNetFail() {}
};

// Cancels one of the member's reservations: a form with the engine's settings.
class BRVCancleReservationAction final : public BRVAction<BRVCancleReservationActionDelegate> {
public:
    std::string className() const override { return "BRVCancleReservationAction"; }

    void requestCancleReservation() { send(); }

private:
    const ActionRow& row() const override;
    core::Dictionary parameters(Delegate& delegate) override {
        return delegate.onRequestCancleReservationAction();
    }
    // The no-network outcome has its own callback, apart from the ordinary failure.
    void noNetwork(Delegate& delegate) override { delegate.onResponseCancleReservationNoNetFail(); }
    void succeed(Delegate& delegate, const std::optional<core::Value>& json,
                 const net::HttpRequestPtr&) override {
        // Passes the parsed reply whole; the row's alerting JSON test has already checked it.
        delegate.onResponseCancleReservationSuccess(*json);
    }
    void fail(Delegate& delegate) override { delegate.onResponseCancleReservationFail(); }
};
