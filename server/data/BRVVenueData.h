/*
 * Declares a plain venue holder without a parser; its numbers start at 0 and its strings empty
 * until other code assigns them.
 */
#pragma once

#include "server/data/BRVBaseData.h"

#include <cstdint>
#include <string>

// A venue (no reply builds it).
class BRVVenueData : public BRVBaseData {
public:
    int32_t mid = 0;
    std::string mtitle;
    std::string maddress;
    std::string mdate;
    std::string mtimeStart;
    std::string mtimeEnd;
    int32_t mseatsLeft = 0;
    std::string mimageUrl;

    std::string className() const override { return "BRVVenueData"; }
};
