#pragma once

#include "platform/graphics/TextLayout.h"
#include "platform/ui/Control.h"
#include "platform/ui/Font.h"
#include "platform/ui/KeyInput.h"
#include "platform/ui/Label.h"

#include <optional>
#include <string>

namespace ui {

// A span of the text in bytes of its UTF-8 form.
struct TextRange {
    size_t location{0};
    size_t length{0};

    size_t end() const { return location + length; }
    bool operator==(const TextRange&) const = default;
};

enum class KeyboardType {
    Default,
    ASCIICapable,
    NumbersAndPunctuation,
    URL,
    NumberPad,
    PhonePad,
    NamePhonePad,
    EmailAddress,
    DecimalPad,
};

enum class ReturnKeyType { Default, Go, Google, Join, Next, Route, Search, Send, Yahoo, Done, EmergencyCall };

// What an input shows of its text: the text (a bullet a character when secure) with the composition at the
// caret, and where the selection, the composition and the caret are in it, in bytes of the shown text.
struct ShownText {
    std::string text;
    TextRange selection;
    TextRange marked;
    size_t caret{0};
};

// What text fields and text views share: editing while first responder, the window's keyboard, a caret
// placed by a tap and moved by keys, a selection, the pasteboard, an input method's composition shown inline
// until it is committed. Each change typed is first offered to the subclass (and so to its delegate).
class TextInput : public Control, public KeyInput {
public:
    // The caret is lit for the first half of each period, counted from the last edit or move.
    static constexpr double caretBlinkPeriod = 1.0;
    static constexpr const char* bullet = "\u2022";

    using Control::Control;

    const Font& font() const { return m_font; }
    void setFont(Font font);
    Color textColor() const { return m_textColor; }
    void setTextColor(Color color);
    TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment alignment);
    KeyboardType keyboardType() const { return m_keyboardType; }
    void setKeyboardType(KeyboardType type) { m_keyboardType = type; }
    ReturnKeyType returnKeyType() const { return m_returnKeyType; }
    void setReturnKeyType(ReturnKeyType type) { m_returnKeyType = type; }

    // Shown while there is no text and nothing is being composed.
    const std::string& placeholder() const { return m_placeholder; }
    // Keeps the placeholder's colour.
    void setPlaceholder(std::string placeholder);
    Color placeholderColor() const { return m_placeholderColor; }
    // A placeholder in its own colour.
    void setAttributedPlaceholder(std::string placeholder, Color color);
    static constexpr bool supportsAttributedPlaceholder() { return true; }
    bool showsPlaceholder() const;

    // A secure input shows a bullet for each character and gives nothing to the pasteboard.
    bool isSecureTextEntry() const { return m_secure; }
    void setSecureTextEntry(bool secure);
    bool isEditable() const { return m_editable; }
    // An input that stops being editable ends its editing.
    void setEditable(bool editable);

    bool isEditing() const { return m_editing; }
    // A caret when empty; clamped to the text and to whole characters.
    TextRange selectedRange() const { return m_selection; }
    void setSelectedRange(TextRange range);
    const std::string& markedText() const { return m_marked; }

    // Typing, while editing: the text replaces the selection (and ends a composition).
    void insertText(const std::string& text) override;
    // The composition is shown at the caret.
    void setMarkedText(const std::string& text, size_t cursor) override;
    void deleteBackward() override;
    // A key that moves the caret moves the end of the selection instead when extending (Shift with it).
    void pressKey(EditingKey key, bool extendingSelection = false) override;

    ShownText shownText() const;
    // Where the shown text goes, in the view's coordinates: the area and the text laid out in it, scrolled
    // to keep the caret in view.
    virtual Rect textArea() const;
    gfx::TextLayout textLayout() const;
    gfx::TextLayout placeholderLayout() const;
    bool isCaretLit(double now) const;

    bool canBecomeFirstResponder() const override { return canBeginEditing(); }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    // While editing, a finger down puts the caret there and a drag selects from it; a tap begins editing.
    bool claimsTouch() const override { return m_selectingByTouch && isTracking(); }
    void touchesBegan(const Touch& touch, const Event& event) override;
    void touchesMoved(const Touch& touch, const Event& event) override;
    void touchesEnded(const Touch& touch, const Event& event) override;
    void touchesCancelled(const Touch& touch, const Event& event) override;

    // Where the last code point of UTF-8 text starts.
    static size_t lastCharacterStart(const std::string& text);

protected:
    const std::optional<std::string>& storedText() const { return m_text; }
    // Set by code: the caret goes to the end; a text not being edited shows from its start.
    void storeText(std::optional<std::string> text);
    // How far the text is scrolled along its line (one line) or down (several).
    double textScroll() const { return m_scroll; }
    void setTextScroll(double scroll);
    // The height of the text with the margins around it, scrolled or not.
    double textContentHeight() const;
    // After every edit, move of the caret or new text, with the scroll that shows the caret while editing.
    virtual void textDidMove() {}

    virtual bool isMultiline() const = 0;
    virtual bool canBeginEditing() const = 0;
    virtual bool shouldBeginEditing() = 0;
    virtual void didBeginEditing() = 0;
    virtual void didEndEditing() = 0;
    virtual bool shouldChangeText(TextRange range, const std::string& replacement) = 0;
    virtual void textDidChange() = 0;

    void willMoveToWindow(const std::shared_ptr<Window>& window) override;

private:
    const std::string& currentText() const;
    void replace(TextRange range, const std::string& replacement);
    void moveCaretTo(size_t index);
    void moveCaret(EditingKey key, bool extendingSelection);
    size_t destinationOf(EditingKey key, size_t from) const;
    // The end of the selection that keys and drags move; the caret's place.
    size_t selectionFocus() const;
    void extendSelectionTo(size_t index);
    void copySelection() const;
    void paste();
    void commitComposition();
    void placeCaretAt(Point point);
    size_t textIndexAt(Point point) const;
    // A byte of the text where the shown text has the byte.
    size_t shownIndexOf(size_t index) const;
    size_t textIndexOf(size_t shownIndex) const;
    gfx::TextLayout layoutOf(const std::string& shown, Color color, double scroll) const;
    void editingDidMove();
    void scrollToCaret();

    std::optional<std::string> m_text;
    Font m_font{Font::systemFont(17)};
    Color m_textColor{Color::black()};
    TextAlignment m_alignment{TextAlignment::Left};
    KeyboardType m_keyboardType{KeyboardType::Default};
    ReturnKeyType m_returnKeyType{ReturnKeyType::Default};
    std::string m_placeholder;
    Color m_placeholderColor{Color::white(0.7)};
    bool m_secure{false};
    bool m_editable{true};
    bool m_editing{false};
    TextRange m_selection;
    // The selection was extended backwards: its start is the focus.
    bool m_focusAtStart{false};
    bool m_selectingByTouch{false};
    std::string m_marked;
    size_t m_markedCursor{0};
    double m_scroll{0};
    double m_caretEpoch{0};
};

} // namespace ui
