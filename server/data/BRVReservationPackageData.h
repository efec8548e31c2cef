#pragma once

#include "server/data/BRVBaseData.h"
#include "server/data/BRVReservationData.h"

#include <memory>
#include <string>

// A reservation submit result (no reply builds it).
class BRVReservationPackageData : public BRVBaseData {
public:
    std::string msubmitStatus;
    std::shared_ptr<BRVReservationData> mreservationData;

    std::string className() const override { return "BRVReservationPackageData"; }
};
