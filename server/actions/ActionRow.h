#pragma once

#include <string_view>

// How an action sends its request (the engine entry point it uses).
enum class ActionMethod {
    Get,          // engine settings, started by the engine
    SyncGet,      // engine settings, run on the caller's thread
    Post,         // form with the HTTP client's defaults, started by the action
    DefaultPost,  // form with the engine settings, started by the action
    HandBuiltGet, // the action's own URL with the HTTP client's defaults, started by the action
};

enum class Check { None, Quiet, Alerting };

// What one action does differently from every other: its row of settings.
struct ActionRow {
    std::string_view path;
    ActionMethod method{ActionMethod::Get};
    // The network test before the request: quiet or alerting.
    Check reachability{Check::Quiet};
    Check statusTest{Check::Alerting};
    Check jsonTest{Check::None};
    // When the JSON test fails: the fail callback (true) or no callback at all.
    bool failsOnBadJSON{true};
    // The fail handler first hands the request to the common failure handling (token renewal, login).
    bool dealsWithServerError{true};
    // Adds the common "token" to the parameters.
    bool sendsToken{true};
};
