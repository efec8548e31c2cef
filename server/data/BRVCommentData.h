/*
 * Declares one product comment: a numeric id, the author's name, date text and message, each
 * filled from a JSON element by fromJSON.
 */
#pragma once

#include "platform/core/Value.h"
#include "server/data/BRVBaseData.h"

#include <cstdint>
#include <memory>
#include <string>

// One product comment.
class BRVCommentData : public BRVBaseData {
public:
    int32_t mid = 0;
    std::string muserName;
    std::string mdate;
    std::string mmessage;

    static std::shared_ptr<BRVCommentData> fromJSON(const core::Value& element);

    std::string className() const override { return "BRVCommentData"; }
};
