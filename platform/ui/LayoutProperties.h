#pragma once

#include "platform/ui/View.h"

#include <nlohmann/json.hpp>
#include <string_view>

namespace ui {

// The view properties a layout object may set, by key. Adding a property is one row of the table in the
// .cpp file.
class LayoutProperties {
public:
    LayoutProperties() = delete;

    static bool isKnown(std::string_view key);
    // Sets the property on the view; throws std::invalid_argument for an unknown key, a value of the wrong
    // form, or a property that the view's class does not have.
    static void apply(View& view, std::string_view key, const nlohmann::json& value);
};

} // namespace ui
