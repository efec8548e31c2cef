#pragma once

#include "server/data/BRVBaseData.h"

#include <string>

// A result state and message (no reply builds it).
class BRVResultData : public BRVBaseData {
public:
    std::string mstate;
    std::string mmessage;

    std::string className() const override { return "BRVResultData"; }
};
