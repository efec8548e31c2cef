#include "platform/ui/TextField.h"

#include "platform/core/NotificationCenter.h"

namespace ui {

void TextField::setPlaceholder(std::string placeholder) {
    m_placeholder = std::move(placeholder);
    setNeedsDisplay();
}

void TextField::setAttributedPlaceholder(std::string placeholder, Color color) {
    m_placeholderColor = color;
    setPlaceholder(std::move(placeholder));
}

void TextField::setSecureTextEntry(bool secure) {
    m_secure = secure;
    setNeedsDisplay();
}

std::string TextField::displayedText() const {
    if (showsPlaceholder())
        return m_placeholder;
    if (!m_secure)
        return *text();
    std::string bullets;
    std::string rest = *text();
    while (!rest.empty()) {
        rest.resize(lastCharacterStart(rest));
        bullets += "\u2022";
    }
    return bullets;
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
