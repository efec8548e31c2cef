#include "platform/ui/TextView.h"

#include "platform/core/NotificationCenter.h"

namespace ui {

bool TextView::shouldBeginEditing() {
    auto watcher = delegate();
    return !watcher || watcher->textViewShouldBeginEditing(*this);
}

void TextView::didBeginEditing() {
    if (auto watcher = delegate())
        watcher->textViewDidBeginEditing(*this);
}

void TextView::didEndEditing() {
    if (auto watcher = delegate())
        watcher->textViewDidEndEditing(*this);
}

bool TextView::shouldChangeText(TextRange range, const std::string& replacement) {
    auto watcher = delegate();
    return !watcher || watcher->textViewShouldChangeText(*this, range, replacement);
}

void TextView::textDidChange() {
    if (auto watcher = delegate())
        watcher->textViewDidChange(*this);
    core::NotificationCenter::defaultCenter().post(textDidChangeNotification, shared_from_this());
}

} // namespace ui
