/*
 * Implements the delegates of nine actions in one object, so a test can hand the same recorder to
 * any of them. Every request hook returns the same parameters dictionary. Each success callback
 * flattens what arrived into one text line through described and joined, then moves the models
 * into the matching field. Failure callbacks add a fixed word and keep nothing. Because calls
 * accumulates across actions, a test sees the callbacks of everything it ran, in the order they
 * came.
 */
#pragma once

#include "server/actions/BRVCancleReservationAction.h"
#include "server/actions/BRVCheckCanReservationAction.h"
#include "server/actions/BRVGetDefaultReservationAction.h"
#include "server/actions/BRVPromotionListAction.h"
#include "server/actions/BRVReservationListAction.h"
#include "server/actions/BRVRoadShowListAction.h"
#include "server/actions/BRVStoreListAction.h"
#include "server/actions/BRVStoreListByCityAction.h"
#include "server/actions/BRVSubmitReservationAction.h"

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// The road-show, reservation, promotion and store screens' side of their actions: every hook gives
// `parameters`; each callback is one line of `calls` ("success" with what arrived, "fail", "noNet"), and
// what arrived is kept.
struct EventActionRecorder final : BRVRoadShowListActionDelegate,
                                   BRVCheckCanReservationActionDelegate,
                                   BRVSubmitReservationActionDelegate,
                                   BRVReservationListActionDelegate,
                                   BRVGetDefaultReservationActionDelegate,
                                   BRVCancleReservationActionDelegate,
                                   BRVPromotionListActionDelegate,
                                   BRVStoreListActionDelegate,
                                   BRVStoreListByCityActionDelegate {
    core::Dictionary onRequestRoadShowListAction() override { return parameters; }
    void onResponseRoadShowListSuccess(std::shared_ptr<BRVRoadshowPageData> received) override {
        // Each show reads as its id and bracketed time slots, each slot marked "+" when it can be
        // reserved and "-" otherwise, as in 3[10:00-11:00+,11:00-12:00-].
        auto shows = described(received->mroadshowArray, [](const BRVRoadShowData& show) {
            return std::to_string(show.mid) + "[" +
                   described(show.mtimePeriods,
                             [](const BRVTimePeriodData& slot) {
                                 return slot.mtime + (slot.mcanReservate ? "+" : "-");
                             }) +
                   "]";
        });
        // The line joins the current-city flag, the central roadshow ID and the shows with '/';
        // std::to_string writes the flag as a number.
        succeeded(std::to_string(received->mcurrentCityHasRoadshow) + "/" +
                  std::to_string(received->mcentralRoadshowID) + "/" + shows);
        // The text is built first, because moving empties received.
        page = std::move(received);
    }
    void onResponseRoadShowListFail() override { calls.push_back("fail"); }
    void onResponseRoadShowListNoNetFail() override { calls.push_back("noNet"); }

    core::Dictionary onRequestCheckCanReservationAction() override { return parameters; }
    // std::to_string of a bool gives "1" or "0", so the line reads "success 1" or "success 0".
    void onResponseCheckCanReservationSuccess(bool received) override {
        canReserve = received;
        succeeded(std::to_string(received));
    }
    void onResponseCheckCanReservationFail() override { calls.push_back("fail"); }
    void onResponseCheckCanReservationNoNetFail() override { calls.push_back("noNet"); }

    core::Dictionary onRequestSubmitReservationAction() override { return parameters; }
    void onResponseSubmitReservationSuccess(std::string receivedStatus,
                                            std::shared_ptr<BRVReservationData> received) override {
        // Status comes first, then the reservation fields, joined by '|'; an empty field still
        // leaves its separator, so positions stay fixed.
        succeeded(joined({receivedStatus, std::to_string(received->mid), received->mvenueTitle,
                          received->maddress, received->mtimeStart, received->mpreferredLook,
                          std::to_string(received->mpeopleCount), received->mstatus},
                         "|"));
        status = std::move(receivedStatus);
        reservation = std::move(received);
    }
    void onResponseSubmitReservationFail() override { calls.push_back("fail"); }
    void onResponseSubmitReservationNoNetFail() override { calls.push_back("noNet"); }

    core::Dictionary onRequestReservationListAction() override { return parameters; }
    void
    onResponseReservationListSuccess(std::vector<std::shared_ptr<BRVReservationData>> received) override {
        // One "id:status" pair per reservation, separated by commas.
        succeeded(described(received, [](const BRVReservationData& one) {
            return std::to_string(one.mid) + ":" + one.mstatus;
        }));
        reservations = std::move(received);
    }
    void onResponseReservationListFail() override { calls.push_back("fail"); }
    void onResponseReservationListNoNetFail() override { calls.push_back("noNet"); }

    core::Dictionary onRequestGetDefaultReservationAction() override { return parameters; }
    // Replies without a model are kept as a Value and recorded as their JSON text.
    void onResponseGetDefaultReservationSuccess(const core::Value& received) override { replied(received); }
    void onResponseGetDefaultReservationFail() override { calls.push_back("fail"); }
    void onResponseGetDefaultReservationNoNetFail() override { calls.push_back("noNet"); }

    core::Dictionary onRequestCancleReservationAction() override { return parameters; }
    void onResponseCancleReservationSuccess(const core::Value& received) override { replied(received); }
    void onResponseCancleReservationFail() override { calls.push_back("fail"); }
    void onResponseCancleReservationNoNetFail() override { calls.push_back("noNet"); }

    core::Dictionary onRequestPromotionListAction() override { return parameters; }
    void onResponsePromotionListSuccess(std::vector<std::shared_ptr<BRVPromotionData>> received) override {
        succeeded(described(received, [](const BRVPromotionData& promotion) {
            return std::to_string(promotion.mid) + ":" + promotion.mtitle + ":" + promotion.mdateStart;
        }));
        promotions = std::move(received);
    }
    void onResponsePromotionListFail() override { calls.push_back("fail"); }
    void onResponsePromotionListNoNetFail() override { calls.push_back("noNet"); }

    core::Dictionary onRequestStoreListAction() override { return parameters; }
    // Both store actions share the parameters and the one success callback, so their lines cannot
    // be told apart.
    core::Dictionary onRequestStoreListByCityAction() override { return parameters; }
    void onResponseStoreListSuccess(std::shared_ptr<BRVStorePackageData> received) override {
        // The package status, then '|', then id:phone:distance for each store.
        succeeded(received->mstatus + "|" + described(received->mstoreArray, [](const BRVStoreData& store) {
                      return std::to_string(store.mid) + ":" + store.mphoneNumber + ":" + store.mdistance;
                  }));
        stores = std::move(received);
    }
    void onResponseStoreListFail() override { calls.push_back("fail"); }
    void onResponseStoreListNoNetFail() override { calls.push_back("noNet"); }

    // Returned unchanged by every request hook, so it has to be set before an action starts.
    core::Dictionary parameters;
    // One entry per callback in arrival order, across all nine actions.
    std::vector<std::string> calls;
    std::shared_ptr<BRVRoadshowPageData> page;
    // Stays false until a check result arrives.
    bool canReserve{false};
    std::string status;
    std::shared_ptr<BRVReservationData> reservation;
    std::vector<std::shared_ptr<BRVReservationData>> reservations;
    // The last reply of the default-reservation or cancel action.
    core::Value reply;
    std::vector<std::shared_ptr<BRVPromotionData>> promotions;
    std::shared_ptr<BRVStorePackageData> stores;

private:
    void succeeded(const std::string& what) { calls.push_back("success " + what); }
    void replied(const core::Value& received) {
        reply = received;
        succeeded(received.toJSON());
    }

    // The separator goes only between parts: {"a","b"} gives "a|b", and an empty list gives "".
    static std::string joined(const std::vector<std::string>& parts, const char* separator) {
        std::string text;
        for (size_t i = 0; i < parts.size(); ++i)
            text += (i ? separator : "") + parts[i];
        return text;
    }
    template <typename Model, typename Describe>
    static std::string described(const std::vector<std::shared_ptr<Model>>& models, Describe describe) {
        std::vector<std::string> parts;
        for (const auto& model : models)
            parts.push_back(describe(*model));
        return joined(parts, ",");
    }
};

} // namespace testing_support
