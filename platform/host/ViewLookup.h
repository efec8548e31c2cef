#pragma once

#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace host {

// Finds what a script names on screen.
class ViewLookup {
public:
    ViewLookup() = delete;

    // The text a view shows: a label's text or a button's current title; nothing for other views.
    static std::optional<std::string> shownText(const ui::View& view);
    // The first visible label showing the text, or button titled with it, depth first.
    static std::shared_ptr<ui::View> viewShowingText(const std::shared_ptr<ui::View>& root,
                                                     std::string_view text);
    // The view bound to the outlet (the first of a collection) by the first controller that declares it: the
    // controller, what it presents, then its children, depth first. Null when none does.
    static std::shared_ptr<ui::View> outlet(const std::shared_ptr<ui::ViewController>& controller,
                                            std::string_view name);
};

} // namespace host
