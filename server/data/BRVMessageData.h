#pragma once

#include "platform/core/Value.h"
#include "server/data/BRVBaseData.h"

#include <cstdint>
#include <memory>
#include <string>

class BRVMemberData;

// One question of the member with its answer.
class BRVMessageData : public BRVBaseData {
public:
    int32_t mid = 0;
    std::string mquestionMessage;
    std::string mquestionDate;
    std::string mquestionUser;
    std::string mquestionUserPhoto;
    std::string manwserMessage;
    std::string manwserDate;
    std::string manwserUser;
    std::string manwserUserPhoto;
    std::string mproductTitle;

    // The asker's name and photo come from the signed-in member (none: empty).
    static std::shared_ptr<BRVMessageData> fromJSON(const core::Value& element,
                                                    const BRVMemberData* signedInMember);

    std::string className() const override { return "BRVMessageData"; }
};
