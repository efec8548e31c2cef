/*
 * Declares an empty configuration object whose only member names its class.
 */
#pragma once

#include "platform/core/Object.h"

#include <string>

class BRVConfig : public core::Object {
public:
    std::string className() const override { return "BRVConfig"; }
};
