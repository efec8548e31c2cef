#pragma once

#include <filesystem>
#include <functional>
#include <memory>

namespace ui {

// Files a person drops onto the window (or a script hands over): each goes to the newest listener that takes
// it. Main thread only.
class FileDrops {
public:
    // Whether the listener took the file.
    using Listener = std::function<bool(const std::filesystem::path& file)>;

    FileDrops() = delete;

    // The listener hears drops for as long as the returned handle is kept.
    [[nodiscard]] static std::shared_ptr<void> listen(Listener listener);
    // Offers the file to the listeners, newest first; whether one took it.
    static bool deliver(const std::filesystem::path& file);
};

} // namespace ui
