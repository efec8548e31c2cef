#pragma once

#include "platform/core/Value.h"

#include <optional>

// The parsed reply, or nothing when the body was no JSON.
inline const core::Value& replyOrNothing(const std::optional<core::Value>& json) {
    static const core::Value nothing;
    return json ? *json : nothing;
}
