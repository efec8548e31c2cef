#pragma once

#include <cstddef>
#include <string>

namespace ui {

// The keys that move in or edit the text besides typing, backspace and return; those that move the caret
// come first. Home and End go to the ends of the line, DocumentStart and DocumentEnd (Ctrl with them) to the
// ends of the text.
enum class EditingKey {
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    DocumentStart,
    DocumentEnd,
    DeleteForward,
    SelectAll,
    Copy,
    Cut,
    Paste
};

// A responder that takes typing while it is first: the window hands it the host's keys and an input
// method's text.
class KeyInput {
public:
    virtual ~KeyInput() = default;
    virtual void insertText(const std::string& text) = 0;
    // An input method's composition at the caret until insertText commits it; empty text ends it. The
    // cursor is a byte offset into the composition.
    virtual void setMarkedText(const std::string& text, size_t cursor) = 0;
    // Removes the selection, else the character before the caret.
    virtual void deleteBackward() = 0;
    // A key that moves the caret moves the end of the selection instead when extending (Shift with it).
    virtual void pressKey(EditingKey key, bool extendingSelection) = 0;
    virtual void pressReturn() = 0;
};

} // namespace ui
