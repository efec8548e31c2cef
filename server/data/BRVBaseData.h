#pragma once

#include "platform/core/Object.h"

#include <string>

// Base of every data model.
class BRVBaseData : public core::Object {
public:
    std::string className() const override { return "BRVBaseData"; }
};
