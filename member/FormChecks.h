#pragma once

#include "platform/core/Value.h"

#include <cstddef>
#include <initializer_list>
#include <string_view>

// One input test of a member form: when it fails, an alert titled "温馨提示" says its message.
struct FormCheck {
    bool fails;
    const char* message;
    const char* button = "确定";
};

// What the member forms share in checking and sending their inputs.
class FormChecks {
public:
    FormChecks() = delete;

    // Shows the alert of the first failing check; true when every check passes.
    static bool pass(std::initializer_list<FormCheck> checks);
    // The characters of a UTF-8 text as a person counts them (code points).
    static size_t characterCount(std::string_view text);
    // The parameters with "deviceToken" added when the common parameter is neither missing nor empty.
    static core::Dictionary withDeviceToken(core::Dictionary parameters);
};
