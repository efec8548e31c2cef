/*
 * Declares the reservation-list action and its delegate. requestReservationList sends, and the
 * parameters come from onRequestReservationListAction. Success, failure and no network each reach
 * their own delegate callback.
 */
#pragma once

#include "server/actions/BRVAction.h"
#include "server/data/BRVReservationData.h"

#include <vector>

// Only the parameter method is pure virtual; the three reply callbacks default to doing nothing.
class BRVReservationListActionDelegate {
public:
    virtual ~BRVReservationListActionDelegate() = default;
    virtual core::Dictionary onRequestReservationListAction() = 0;
    // Takes the vector by value, so an override may keep or move it.
    virtual void
    onResponseReservationListSuccess(std::vector<std::shared_ptr<BRVReservationData>> /*reservations*/) {}
    virtual void onResponseReservationListFail() {}
    virtual void onResponseReservationListNoNetFail() {}
};

// The signed-in member's reservations; a reply that is no list gives an empty one.
class BRVReservationListAction final : public BRVAction<BRVReservationListActionDelegate> {
public:
    std::string className() const override { return "BRVReservationListAction"; }

    void requestReservationList() { send(); }

private:
    const ActionRow& row() const override;
    core::Dictionary parameters(Delegate& delegate) override {
        return delegate.onRequestReservationListAction();
    }
    void noNetwork(Delegate& delegate) override { delegate.onResponseReservationListNoNetFail(); }
    void succeed(Delegate& delegate, const std::optional<core::Value>& json,
                 const net::HttpRequestPtr&) override;
    void fail(Delegate& delegate) override { delegate.onResponseReservationListFail(); }
};
