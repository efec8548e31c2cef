#pragma once

#include "platform/core/Object.h"
#include "platform/ui/Layout.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string_view>

// The last top-level view of the cell class in the layout, loaded with the owner; it clips its
// subviews and shows no selection. Null when the layout holds none.
template <typename Cell>
std::shared_ptr<Cell> lastCellOfLayout(std::string_view layoutName,
                                       const std::shared_ptr<core::Object>& owner) {
    std::shared_ptr<Cell> found;
    for (auto& view : ui::Layout::load(layoutName, owner)) {
        if (auto cell = std::dynamic_pointer_cast<Cell>(view))
            found = cell;
    }
    if (found) {
        found->setClipsToBounds(true);
        found->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    }
    return found;
}
