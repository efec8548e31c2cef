/*
 * A single-line TextInput that forwards the editing hooks to a weakly held delegate and sends the
 * matching control events. A missing delegate, or one that has expired, counts as agreeing. A
 * clear button at the right end shrinks the text area while shown. A tap within its enlarged hit
 * area skips caret placement and clears the text when the delegate agrees.
 */
#include "platform/ui/TextField.h"

#include "platform/core/NotificationCenter.h"

#include <algorithm>

namespace ui {

namespace {

// Between the clear button and the field's right edge, and around it for a finger.
constexpr double clearButtonMargin = 5;

} // namespace

std::string TextField::displayedText() const {
    // The placeholder replaces the text whenever there is no text and no composition.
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
    // Posts after the control event, with the field as the notification's object.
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

void TextField::setClearButtonMode(ClearButtonMode mode) {
    m_clearButtonMode = mode;
    setNeedsDisplay();
}

bool TextField::showsClearButton() const {
    // Absent or empty text never shows the button, whatever the mode.
    if (!text() || text()->empty())
        return false;
    switch (m_clearButtonMode) {
    case ClearButtonMode::Never:
        return false;
    case ClearButtonMode::WhileEditing:
        return isEditing();
    case ClearButtonMode::UnlessEditing:
        return !isEditing();
    case ClearButtonMode::Always:
        return true;
    }
    return false;
}

Rect TextField::clearButtonRect() const {
    // The button is 19 square unless the field is shorter. A 200 by 30 field gives x 176, y 5.5; a
    // 15-high field gives a 15 square at x 180.
    double side = std::min(clearButtonSize, bounds().height());
    return {bounds().width() - side - clearButtonMargin, (bounds().height() - side) / 2, side, side};
}

Rect TextField::textArea() const {
    Rect area = TextInput::textArea();
    if (showsClearButton())
        area.size.width = std::max(0.0, clearButtonRect().x() - clearButtonMargin);
    return area;
}

void TextField::touchesEnded(const Touch& touch, const Event& event) {
    bool onClearButton =
        isTracking() && showsClearButton() &&
        clearButtonRect().insetBy(-clearButtonMargin, -clearButtonMargin).contains(touch.locationIn(this));
    if (!onClearButton)
        return TextInput::touchesEnded(touch, event);
    // Ends tracking through Control directly, so TextInput does not also place the caret for this
    // tap.
    Control::touchesEnded(touch, event);
    clearTapped();
}

void TextField::clearTapped() {
    auto keep = self();
    // A tap while not editing first starts editing; if that is refused, the text stays.
    if (!isEditing() && !becomeFirstResponder())
        return;
    auto watcher = delegate();
    if (watcher && !watcher->textFieldShouldClear(*this))
        return;
    // setText sends no change events, so textDidChange is called by hand to report the clear.
    setText("");
    textDidChange();
}

} // namespace ui
