#pragma once

#include <functional>
#include <string>

namespace ui {

// The general pasteboard's text. It lives in the process unless a host connects it to the desktop's
// clipboard.
class Pasteboard {
public:
    struct Store {
        std::function<std::string()> read;
        std::function<void(const std::string&)> write;
    };

    Pasteboard() = delete;

    static std::string string();
    static void setString(const std::string& text);
    // The desktop's clipboard in place of the process's own; an empty store goes back to it.
    static void setStore(Store store);
};

} // namespace ui
