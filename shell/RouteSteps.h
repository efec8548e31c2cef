#pragma once

#include "platform/core/Value.h"
#include "shell/BRVBaseViewController.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Which layout a new screen loads: the one named after its class, or, for the screens drawn twice, the
// "_i5" one on a tall screen.
enum class ScreenLayout { Plain, Tall };

// How a route shows its screen: pushed onto the caller's stack, as the root of a new drawer centre, pushed
// when the caller's stack holds a screen of one of the route's watched routes and swapped else, or the same
// with the screens that wait for a login (LoginGates) in place of the watched routes.
enum class ShownBy { Push, Swap, PushOrSwap, PushOrSwapOverLoginGate };

// One destination of the router: the screen's layout, how it is shown, the watched routes of a PushOrSwap
// route, and the registered class of the screen it makes (bound when that class is registered, see
// shell/Routes.h; empty until then).
struct Route {
    ScreenLayout layout;
    ShownBy shownBy;
    std::vector<const Route*> watched{};
    std::string_view screenClass{};
};

// The values a route gives the new screen's entry properties, by property name, set in this order.
using EntryValues = std::vector<std::pair<std::string, core::Value>>;

// The steps the router builds its routes from: make a screen of a registered class, set its entry
// properties, then show it by one of the three ways below.
class RouteSteps {
public:
    using Caller = std::shared_ptr<ui::ViewController>;

    RouteSteps() = delete;

    // Makes the route's screen, sets its entry properties and shows it. A class that is not registered as
    // a screen shows nothing and is logged.
    static void open(const Caller& caller, const Route& route, const EntryValues& entries = {});

    // A new screen of the registered class with its layout chosen, its view not loaded yet; null when the
    // class is not registered or is no screen.
    static std::shared_ptr<BRVBaseViewController> make(std::string_view screenClass, ScreenLayout layout);

    // Pushes the screen, animated, onto the caller's navigation stack; nothing without one.
    static void push(const Caller& caller, std::shared_ptr<BRVBaseViewController> screen);

    // Makes the screen the root of a new stack and that stack the drawer's centre, closing the drawer
    // with its animation; nothing when the app has no drawer.
    static void swapCentre(std::shared_ptr<BRVBaseViewController> screen);

    // Pushes when the caller's stack holds a screen of one of the watched classes (or of a registered
    // subclass), else swaps the centre.
    static void pushOrSwap(const Caller& caller, std::shared_ptr<BRVBaseViewController> screen,
                           const std::vector<std::string_view>& watched);
};
