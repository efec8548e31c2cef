/*
 * Keeps the pasteboard text in one process-wide string unless a Store is set; the read and write
 * functions are checked separately, each replacing the string for its own direction only.
 */
#include "platform/ui/Pasteboard.h"

namespace ui {

namespace {

std::string& ownText() {
    static std::string text;
    return text;
}

Pasteboard::Store& currentStore() {
    static Pasteboard::Store store;
    return store;
}

} // namespace

std::string Pasteboard::string() {
    auto& store = currentStore();
    return store.read ? store.read() : ownText();
}

void Pasteboard::setString(const std::string& text) {
    auto& store = currentStore();
    if (store.write)
        store.write(text);
    else
        ownText() = text;
}

void Pasteboard::setStore(Store store) {
    currentStore() = std::move(store);
}

} // namespace ui
