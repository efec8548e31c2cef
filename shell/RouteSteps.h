#pragma once

#include "platform/ui/Layout.h"
#include "shell/BRVBaseViewController.h"

#include <functional>
#include <memory>

// Which layout a new screen loads: the one named after its class, or, for the screens drawn twice, the
// "_i5" one on a tall screen.
enum class ScreenLayout { Plain, Tall };

// The steps the router builds its routes from: make a screen, set its entry properties, then show it by
// one of the three ways below.
class RouteSteps {
public:
    using Caller = std::shared_ptr<ui::ViewController>;

    RouteSteps() = delete;

    // A new screen with its layout chosen; its view is not loaded yet.
    template <typename Screen>
    static std::shared_ptr<Screen> make(ScreenLayout layout) {
        auto screen = std::make_shared<Screen>();
        if (layout == ScreenLayout::Tall)
            screen->useLayout(ui::Layout::tallVariant(screen->className()));
        return screen;
    }

    // Pushes the screen, animated, onto the caller's navigation stack; nothing without one.
    static void push(const Caller& caller, std::shared_ptr<BRVBaseViewController> screen);

    // Makes the screen the root of a new stack and that stack the drawer's centre, closing the drawer
    // with its animation; nothing when the app has no drawer.
    static void swapCentre(std::shared_ptr<BRVBaseViewController> screen);

    // Pushes when the caller's stack holds a screen of one of the watched classes (or of a subclass),
    // else swaps the centre.
    template <typename... Watched>
    static void pushOrSwap(const Caller& caller, std::shared_ptr<BRVBaseViewController> screen) {
        static_assert(sizeof...(Watched) > 0);
        auto isWatched = [](const ui::ViewController& candidate) {
            return (... || (dynamic_cast<const Watched*>(&candidate) != nullptr));
        };
        if (stackHolds(caller, isWatched))
            push(caller, std::move(screen));
        else
            swapCentre(std::move(screen));
    }

private:
    static bool stackHolds(const Caller& caller,
                           const std::function<bool(const ui::ViewController&)>& matches);
};
