/*
 * Declares the signed-in member model: numbers default to 0 and strings to empty, so keys missing
 * from the reply leave those defaults; fromJSON fills all but mtoken.
 */
#pragma once

#include "platform/core/Value.h"
#include "server/data/BRVBaseData.h"

#include <cstdint>
#include <memory>
#include <string>

// The signed-in member.
class BRVMemberData : public BRVBaseData {
public:
    int32_t mid = 0;
    std::string memail;
    std::string mimageUrl;
    std::string mnikename;
    std::string mmoblilePhone;
    int32_t mmyPoints = 0;
    std::string mtoken;

    static std::shared_ptr<BRVMemberData> fromJSON(const core::Value& member);

    std::string className() const override { return "BRVMemberData"; }
};
