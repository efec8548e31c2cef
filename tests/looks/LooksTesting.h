#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace looks_testing {

// The first view of the class in the tree, the root included, depth first; none when there is none.
template <typename ViewClass>
std::shared_ptr<ViewClass> firstViewOf(const std::shared_ptr<ui::View>& root) {
    if (!root)
        return nullptr;
    if (auto found = std::dynamic_pointer_cast<ViewClass>(root))
        return found;
    for (const auto& subview : root->subviews()) {
        if (auto found = firstViewOf<ViewClass>(subview))
            return found;
    }
    return nullptr;
}

// A look list element.
inline std::string lookJSON(int id, const std::string& title = "妆", int likes = 0) {
    return R"({"ID":)" + std::to_string(id) + R"(,"Title":")" + title + R"(","ImageUrl":"~/media/)" +
           std::to_string(id) + R"(.jpg","Likes":)" + std::to_string(likes) + "}";
}

} // namespace looks_testing
