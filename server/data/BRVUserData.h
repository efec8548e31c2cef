#pragma once

#include "server/data/BRVBaseData.h"

#include <string>

// A user's profile at a social network.
class BRVUserData : public BRVBaseData {
public:
    std::string msnsUserID;
    std::string muserImageUrl;
    std::string msnsType;
    std::string mnickName;
    std::string musername;

    std::string className() const override { return "BRVUserData"; }
};
