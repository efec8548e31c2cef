/*
 * Drop listeners sit as weak pointers in one process-wide list, each alive only while the handle
 * from listen() is held; deliver() tries them newest first and stops at the first that returns
 * true.
 */
#include "platform/ui/FileDrops.h"

#include <algorithm>
#include <vector>

namespace ui {

namespace {

std::vector<std::weak_ptr<FileDrops::Listener>>& listeners() {
    static std::vector<std::weak_ptr<FileDrops::Listener>> all;
    return all;
}

} // namespace

std::shared_ptr<void> FileDrops::listen(Listener listener) {
    auto held = std::make_shared<Listener>(std::move(listener));
    std::erase_if(listeners(), [](const auto& entry) { return entry.expired(); });
    listeners().push_back(held);
    return held;
}

bool FileDrops::deliver(const std::filesystem::path& file) {
    // Copied, so listeners may register or release handles mid-delivery.
    auto current = listeners();
    for (auto it = current.rbegin(); it != current.rend(); ++it) {
        if (auto listener = it->lock(); listener && (*listener)(file))
            return true;
    }
    return false;
}

} // namespace ui
