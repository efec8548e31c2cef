#pragma once

#include "platform/core/Object.h"

#include <string_view>
#include <vector>

// The screens that wait for a login: login and registration opened from a stack that holds one are pushed
// onto it and return to it. The subsystem that owns such a screen adds its class when it registers it; the
// router and BRVStatusUtility read the set. Main thread only.
class LoginGates {
public:
    LoginGates() = delete;

    // Adds a screen class; adding it again changes nothing.
    static void add(std::string_view screenClass);
    // The classes in the order they were added.
    static std::vector<std::string_view> classes();
    // Whether the screen is of one of the classes or of a registered subclass of one.
    static bool holds(const core::Object& screen);
};
