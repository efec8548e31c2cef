#include "platform/ui/TextField.h"

#include "platform/core/NotificationCenter.h"

namespace ui {

std::string TextField::displayedText() const {
    return showsPlaceholder() ? placeholder() : shownText().text;
}

bool TextField::shouldBeginEditing() {
    auto watcher = delegate();
    return !watcher || watcher->textFieldShouldBeginEditing(*this);
}

void TextField::didBeginEditing() {
    if (auto watcher = delegate())
        watcher->textFieldDidBeginEditing(*this);
    sendActionsForControlEvents(EditingDidBegin);
}

void TextField::didEndEditing() {
    if (auto watcher = delegate())
        watcher->textFieldDidEndEditing(*this);
    sendActionsForControlEvents(EditingDidEnd);
}

bool TextField::shouldChangeText(TextRange range, const std::string& replacement) {
    auto watcher = delegate();
    return !watcher || watcher->textFieldShouldChangeCharacters(*this, range, replacement);
}

void TextField::textDidChange() {
    sendActionsForControlEvents(EditingChanged);
    core::NotificationCenter::defaultCenter().post(textDidChangeNotification, shared_from_this());
}

void TextField::pressReturn() {
    if (!isEditing())
        return;
    auto keep = self();
    auto watcher = delegate();
    if (!watcher || watcher->textFieldShouldReturn(*this))
        sendActionsForControlEvents(EditingDidEndOnExit);
}

} // namespace ui
