#pragma once

#include "platform/core/Value.h"
#include "server/data/ModelConversion.h"

#include <memory>
#include <optional>
#include <vector>

// One model per element of a reply that holds a list; none when the reply is no list or not JSON.
template <typename Model>
std::vector<std::shared_ptr<Model>> replyModels(const std::optional<core::Value>& json) {
    return json ? conversion::models<Model>(*json) : std::vector<std::shared_ptr<Model>>{};
}
