#pragma once

#include "server/actions/BRVAction.h"
#include "server/data/BRVReservationData.h"

class BRVSubmitReservationActionDelegate {
public:
    virtual ~BRVSubmitReservationActionDelegate() = default;
    virtual core::Dictionary onRequestSubmitReservationAction() = 0;
    // The server's status word, unjudged ("" when missing), and the reservation it made.
    virtual void onResponseSubmitReservationSuccess(std::string /*status*/,
                                                    std::shared_ptr<BRVReservationData> /*reservation*/) {}
    virtual void onResponseSubmitReservationFail() {}
    virtual void onResponseSubmitReservationNoNetFail() {}
};

// Books a time slot of a road show: a form with the engine's settings.
class BRVSubmitReservationAction final : public BRVAction<BRVSubmitReservationActionDelegate> {
public:
    std::string className() const override { return "BRVSubmitReservationAction"; }

    void requestSubmitReservation() { send(); }

private:
    const ActionRow& row() const override;
    core::Dictionary parameters(Delegate& delegate) override {
        return delegate.onRequestSubmitReservationAction();
    }
    void noNetwork(Delegate& delegate) override { delegate.onResponseSubmitReservationNoNetFail(); }
    void succeed(Delegate& delegate, const std::optional<core::Value>& json,
                 const net::HttpRequestPtr&) override;
    void fail(Delegate& delegate) override { delegate.onResponseSubmitReservationFail(); }
};
