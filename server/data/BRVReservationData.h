#pragma once

#include "platform/core/Value.h"
#include "server/data/BRVBaseData.h"

#include <cstdint>
#include <memory>
#include <string>

// A reservation.
class BRVReservationData : public BRVBaseData {
public:
    int32_t mid = 0;
    std::string mvenueTitle;
    std::string maddress;
    std::string mtimeStart;
    std::string mtimeEnd;
    std::string mstatus;
    std::string mpreferredLook;
    int32_t mpeopleCount = 0;

    // One element of the GetAllReservations reply.
    static std::shared_ptr<BRVReservationData> fromJSON(const core::Value& element);
    // The "Reservation" object of the SubmitReservation reply: no status.
    static std::shared_ptr<BRVReservationData> fromSubmittedJSON(const core::Value& reservation);

    std::string className() const override { return "BRVReservationData"; }
};
