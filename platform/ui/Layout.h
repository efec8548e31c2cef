#pragma once

#include "platform/core/Object.h"
#include "platform/ui/View.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// A layout that cannot be loaded; the message names the layout and what is wrong or missing.
class LayoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Views made from a layout file, resources/layouts/<name>.json (the format is described in the README of
// that folder). Classes are made through the class registry; outlets and actions are bound by name on the
// owner and on named objects of the layout, through their LayoutConnections.
class Layout {
public:
    Layout() = delete;

    static std::filesystem::path pathFor(std::string_view name);
    static bool exists(std::string_view name);

    // The top-level views, in order. The owner may be null when the layout binds nothing on it. An overlay
    // (a file with a "base") loads its base with its frames in place. Throws LayoutError for a missing or
    // malformed file, an unknown class, outlet, action or property, or an overlay key that names no object.
    static std::vector<std::shared_ptr<View>> load(std::string_view name,
                                                   const std::shared_ptr<core::Object>& owner);

    // For a screen that has a variant for tall screens: name + "_i5" when the main screen's mode is more
    // than 1000 pixels high and that layout exists; otherwise name.
    static std::string tallVariant(std::string_view name);

    // The first top-level view, of the class or a subclass, of the layout named after the class.
    static std::shared_ptr<View> loadView(const std::string& className);
};

} // namespace ui
